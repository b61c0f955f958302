// How long a command from the command line takes, under Wine, in one run:
//   a command to a running copy (murvane.exe /set PICTURE, from its process's
//   start to its end, which comes once the running copy has put the picture
//   on the desktop) against the conversion of the same picture alone (the
//   program's own conversion, in this process);
//   a command with no copy running (the same /set, start to end) against the
//   program's own start to its window.
//   command_bench ROUNDS FOLDER
// FOLDER holds murvane.exe; the picture (a 12-megapixel colour JPEG) is made there.
// Prints every time, the medians and the two ratios of the medians.
#include "pictures/wallpaper.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    return out;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Started {
    PROCESS_INFORMATION pi{};
    Clock::time_point at;
    ~Started() {
        if (pi.hProcess) CloseHandle(pi.hProcess);
        if (pi.hThread) CloseHandle(pi.hThread);
    }
};

void start(Started& process, const std::string& folder, const std::string& arguments) {
    const std::wstring exe = wide(folder + "murvane.exe");
    std::wstring line = L"\"" + exe + L"\" " + wide(arguments);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    process.at = Clock::now();
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, wide(folder).c_str(), &si,
                        &process.pi))
        throw std::runtime_error("cannot start murvane.exe");
}

// A command start to end; throws when it fails.
double timedCommand(const std::string& folder, const std::string& arguments) {
    Started command;
    start(command, folder, arguments);
    WaitForSingleObject(command.pi.hProcess, 60000);
    const double ms = millisecondsSince(command.at);
    DWORD code = 1;
    GetExitCodeProcess(command.pi.hProcess, &code);
    if (code != 0) throw std::runtime_error("murvane.exe " + arguments + " ended with " + std::to_string(code));
    return ms;
}

struct WindowSearch {
    DWORD pid;
    HWND found = nullptr;
};

BOOL CALLBACK findMainWindow(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<WindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    if (pid == s->pid && IsWindowVisible(hwnd) && std::wstring(title).rfind(L"Murvane  ver", 0) == 0) s->found = hwnd;
    return TRUE;
}

HWND waitForWindow(const Started& process) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        WindowSearch search{process.pi.dwProcessId};
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(1);
    }
    throw std::runtime_error("no window");
}

void closeAndWait(const std::string& folder, const Started& process) {
    timedCommand(folder, "/exit");
    WaitForSingleObject(process.pi.hProcess, 30000);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print(const char* what, const std::vector<double>& values) {
    std::printf("%-44s", what);
    for (double v : values) std::printf(" %7.1f", v);
    std::printf("   median %7.1f ms\n", median(values));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::puts("usage: command_bench ROUNDS FOLDER");
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    std::string folder;
    for (const wchar_t* c = argv[2]; *c; ++c) folder += static_cast<char>(*c);  // an ASCII path
    if (folder.back() != '\\') folder += '\\';
    const std::string picture = folder + "bench-photo.jpg";
    support::writeFile(picture, support::makeJpeg(4000, 3000, 3));
    const std::string set = "/set \"" + picture + "\"";
    try {
        std::vector<double> conversion, running, cold, window;
        for (int round = 0; round <= rounds; ++round) {
            const bool counted = round > 0;  // the first round warms Wine up
            Clock::time_point at = Clock::now();
            pictures::writeJpegAsBitmap(picture, folder + "bench-alone.bmp", false);
            if (counted) conversion.push_back(millisecondsSince(at));

            const double coldMs = timedCommand(folder, set);
            if (counted) cold.push_back(coldMs);

            Started copy;
            start(copy, folder, "");
            waitForWindow(copy);
            if (counted) window.push_back(millisecondsSince(copy.at));
            Sleep(300);  // the window's work after its first paint
            const double runningMs = timedCommand(folder, set);
            if (counted) running.push_back(runningMs);
            closeAndWait(folder, copy);
        }
        std::printf("command-bench: %d rounds, times in ms\n", rounds);
        print("conversion of the picture alone", conversion);
        print("/set to a running copy, start to end", running);
        print("program's start to its window", window);
        print("/set with no copy running, start to end", cold);
        std::printf("command-bench: to a running copy / conversion alone = %.2f\n", median(running) / median(conversion));
        std::printf("command-bench: with no copy running / start to window = %.2f\n", median(cold) / median(window));
    } catch (const std::exception& e) {
        std::printf("command-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
