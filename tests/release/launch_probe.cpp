// Starts Windows programs as a user would and watches for their windows.
//
//   launch_probe smoke EXE TITLE
//     starts EXE in its own folder, waits for its main window (a visible
//     top-level window with a size, whose caption starts with TITLE), closes it
//     with Esc and expects the program to end with exit code 0.
//   launch_probe time ROUNDS TITLE1 EXE1 [TITLE2 EXE2 ...]
//     starts each program ROUNDS times, in turn, and reports how long its
//     window takes to appear, and the first program's ratio to each other one.
//
// Exit code 0 on success, 1 on a failed check, 2 on bad arguments.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::wstring windowText(HWND hwnd) {
    wchar_t buffer[512] = {};
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &n)) {
        return {};
    }
    return std::wstring(buffer, wcsnlen(buffer, 512));
}

std::wstring className(HWND hwnd) {
    wchar_t buffer[256] = {};
    int n = GetClassNameW(hwnd, buffer, 256);
    return std::wstring(buffer, static_cast<size_t>(n));
}

// A started program; killed and released when the object goes.
class Process {
public:
    explicit Process(const std::wstring& exe) {
        std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/") + 1);
        std::wstring command = L"\"" + exe + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &si, &pi_)) {
            throw std::runtime_error("cannot start " + utf8(exe) + " (error " + std::to_string(GetLastError()) + ")");
        }
    }
    ~Process() {
        if (running()) {
            TerminateProcess(pi_.hProcess, 99);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD id() const { return pi_.dwProcessId; }
    DWORD threadId() const { return pi_.dwThreadId; }
    bool running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    bool waitForExit(DWORD ms) const { return WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0; }
    DWORD exitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION pi_{};
};

struct Search {
    DWORD pid;
    const std::wstring* title;
    HWND window = nullptr;  // the visible window with the title and a size
    HWND dialog = nullptr;  // a visible message box of the process
};

BOOL CALLBACK inspect(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
    if (className(hwnd) == L"#32770") {
        s->dialog = hwnd;
        return TRUE;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    if (r.right > r.left && r.bottom > r.top && windowText(hwnd).rfind(*s->title, 0) == 0) s->window = hwnd;
    return TRUE;
}

// Polls until the program shows its window or a message box, ends, or the time is up.
Search waitForWindow(const Process& process, const std::wstring& title, std::chrono::milliseconds timeout) {
    auto end = Clock::now() + timeout;
    for (;;) {
        Search s{process.id(), &title};
        EnumWindows(inspect, reinterpret_cast<LPARAM>(&s));
        if (s.window || s.dialog || !process.running() || Clock::now() > end) return s;
        Sleep(2);
    }
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string fixed(double value, int decimals = 1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Esc as the keyboard gives it: to the program's focused window. Tells how.
const char* pressEscape(HWND window, DWORD threadId) {
    SetForegroundWindow(window);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (GetForegroundWindow() == window && SendInput(2, keys, sizeof(INPUT)) == 2) return "keyboard input";
    // No keyboard focus to be had (another window holds it): the same key
    // messages, posted to the window that has the program's focus.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND target = GetGUIThreadInfo(threadId, &info) && info.hwndFocus ? info.hwndFocus : window;
    UINT scan = MapVirtualKeyW(VK_ESCAPE, MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, 1 | (scan << 16) | (3u << 30));
    return "key messages to the focused window";
}

int smoke(const std::wstring& exe, const std::wstring& title) {
    DWORD attributes = GetFileAttributesW(exe.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        say("FAIL: no program at " + utf8(exe));
        return 1;
    }
    auto start = Clock::now();
    Process process(exe);
    Search s = waitForWindow(process, title, std::chrono::seconds(60));
    if (s.dialog) {
        say("FAIL: the program shows a message: " + utf8(windowText(s.dialog)) + " / " +
            utf8(windowText(GetDlgItem(s.dialog, 0xFFFF))));
        return 1;
    }
    if (!s.window) {
        say(process.running() ? "FAIL: no window \"" + utf8(title) + "\" within 60 s"
                              : "FAIL: the program ended (exit code " + std::to_string(process.exitCode()) +
                                    ") without showing its window");
        return 1;
    }
    say("window \"" + utf8(windowText(s.window)) + "\" shown after " + fixed(millisecondsSince(start)) + " ms");
    const char* how = pressEscape(s.window, process.threadId());
    if (!process.waitForExit(20000)) {
        Search after = waitForWindow(process, title, std::chrono::milliseconds(0));
        say(after.dialog ? "FAIL: Esc did not close the program; it shows: " +
                               utf8(windowText(GetDlgItem(after.dialog, 0xFFFF)))
                         : "FAIL: Esc did not close the program within 20 s");
        return 1;
    }
    if (process.exitCode() != 0) {
        say("FAIL: exit code " + std::to_string(process.exitCode()));
        return 1;
    }
    say(std::string("closed by Esc (") + how + "), exit code 0");
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int timeStarts(int rounds, const std::vector<std::wstring>& titles, const std::vector<std::wstring>& exes) {
    std::vector<std::vector<double>> times(exes.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < exes.size(); ++i) {
            auto start = Clock::now();
            Process process(exes[i]);
            Search s = waitForWindow(process, titles[i], std::chrono::seconds(60));
            if (!s.window) {
                say("FAIL: " + utf8(exes[i]) + " showed no window \"" + utf8(titles[i]) + "\"");
                return 1;
            }
            times[i].push_back(millisecondsSince(start));
            pressEscape(s.window, process.threadId());
            if (!process.waitForExit(20000)) {
                say("FAIL: " + utf8(exes[i]) + " did not end on Esc");
                return 1;
            }
        }
    }
    for (size_t i = 0; i < exes.size(); ++i) {
        std::string line = utf8(exes[i]) + ":";
        for (double t : times[i]) line += " " + fixed(t);
        line += " ms; median " + fixed(median(times[i])) + " ms";
        say(line);
    }
    // The first program against each of the others, median to median and,
    // since the starts were made in rounds, as the median of the rounds' ratios.
    for (size_t i = 1; i < exes.size(); ++i) {
        std::vector<double> paired;
        for (size_t round = 0; round < times[0].size(); ++round) paired.push_back(times[0][round] / times[i][round]);
        say("ratio " + utf8(exes[0]) + " / " + utf8(exes[i]) + ": " + fixed(median(times[0]) / median(times[i]), 2) +
            " (paired: " + fixed(median(paired), 2) + ")");
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == L"smoke") return smoke(args[1], args[2]);
        if (args.size() >= 4 && args.size() % 2 == 0 && args[0] == L"time") {
            int rounds = _wtoi(args[1].c_str());
            std::vector<std::wstring> titles, exes;
            for (size_t i = 2; i < args.size(); i += 2) {
                titles.push_back(args[i]);
                exes.push_back(args[i + 1]);
            }
            if (rounds > 0) return timeStarts(rounds, titles, exes);
        }
    } catch (const std::exception& e) {
        say(std::string("FAIL: ") + e.what());
        return 1;
    }
    say("usage: launch_probe smoke EXE TITLE | launch_probe time ROUNDS TITLE EXE [TITLE EXE ...]");
    return 2;
}
