/*
 * Implements the out-of-process driver. Free helpers read and write the settings file's [Option]
 * section and the user's registry wallpaper through the wide Win32 calls, converting text with
 * platform::narrow and widen. App owns one child process started in its folder, with that folder
 * as the working directory. It keeps the process and thread handles in pi_, the read end of a
 * standard-error pipe in errorsRead_, and the found main window in main_. Window lookups enumerate
 * top-level windows by the child's process id and poll with waitUntil, so they find something only
 * after start; clicks and keys are posted and return before the program handles them.
 */
#include "e2e/driver.h"

#include "platform/text.h"

#include <stdexcept>

using platform::narrow;
using platform::widen;

namespace e2e {
namespace {

// Like the program, the driver is DPI-aware: it measures device pixels.
const bool kDpiAware = SetProcessDPIAware() != FALSE;

}  // namespace

// Keeps the path up to and including its last slash; with no slash, find_last_of gives npos, npos
// + 1 wraps to 0, and the result is empty.
std::string testExeFolder() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH + 1);
    std::wstring path(buffer, n);
    return narrow(path.substr(0, path.find_last_of(L"\\/") + 1));
}

// The count returned excludes the terminating null, and a missing key yields def, so by default
// "<missing>"; values are cut at 4095 characters.
std::string iniValue(const std::string& iniPath, const std::string& key, const std::string& def) {
    wchar_t buffer[4096];
    DWORD n = GetPrivateProfileStringW(L"Option", widen(key).c_str(), widen(def).c_str(), buffer, 4096,
                                       widen(iniPath).c_str());
    return narrow(buffer, static_cast<int>(n));
}

// The result is ignored; the section is always [Option].
void storeValue(const std::string& iniPath, const std::string& key, const std::string& value) {
    WritePrivateProfileStringW(L"Option", widen(key).c_str(), widen(value).c_str(), widen(iniPath).c_str());
}

namespace {
const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
}  // namespace

std::string registryWallpaper() {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"Wallpaper", RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return narrow(buffer);
}

// The size is in bytes and counts the terminating null: "abc" is 4 × 2 = 8 bytes.
void setRegistryWallpaper(const std::string& value) {
    const std::wstring data = widen(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"Wallpaper", REG_SZ, data.c_str(),
                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

App::App(const std::string& folder) : folder_(folder) {
    std::string from = testExeFolder() + "murvane.exe";
    // The copy is skipped when the folder already holds the exe; otherwise a missing murvane.exe
    // beside the tests throws.
    if (fileExists(exePath())) return;  // a second copy from the same folder
    if (!CopyFileW(widen(from).c_str(), widen(exePath()).c_str(), FALSE)) {
        throw std::runtime_error("cannot copy " + from);
    }
}

App::~App() {
    if (errorsRead_) CloseHandle(errorsRead_);
    // hProcess stays null when start never ran, so nothing is killed or closed then.
    if (pi_.hProcess) {
        if (running()) kill();
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
}

void App::start() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // The quotes keep a path with spaces one argument; the buffer must be writable for
    // CreateProcessW, hence cmd.data().
    std::wstring cmd = L"\"" + widen(exePath()) + L"\"";
    auto create = [&] {
        return CreateProcessW(widen(exePath()).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              widen(folder_).c_str(), &si, &pi_) != FALSE;
    };
    // Wine on a busy machine now and then fails a process creation before
    // the program's first instruction; a second try tells that apart from an
    // exe that cannot start.
    if (!create()) {
        // Saved before the retry, which overwrites the last error.
        const DWORD first = GetLastError();
        if (!create()) {
            throw std::runtime_error("cannot start " + exePath() + " (error " + std::to_string(first) + ", then " +
                                     std::to_string(GetLastError()) + ")");
        }
    }
    // Waits up to 10 s until the child waits for input; a timeout is ignored.
    WaitForInputIdle(pi_.hProcess, 10000);
}

void App::start(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    if (!CreatePipe(&errorsRead_, &write, &inherit, 1 << 16)) throw std::runtime_error("cannot make a pipe");
    // Only the write end may reach the child; an inheritable read end there would keep the pipe
    // open after the driver's reads.
    SetHandleInformation(errorsRead_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdError = write;
    std::wstring cmd = L"\"" + widen(exePath()) + L"\" " + widen(arguments);
    const BOOL made = CreateProcessW(widen(exePath()).c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     widen(folder_).c_str(), &si, &pi_);
    // With the parent's copy of the write end closed, the pipe reports its end once the child
    // exits, which ends the loop in errors().
    CloseHandle(write);
    if (!made) throw std::runtime_error("cannot start " + exePath() + " (error " + std::to_string(GetLastError()) + ")");
}

std::string App::errors() {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (errorsRead_ && ReadFile(errorsRead_, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

bool App::running() const {
    // Before start this is false; a zero wait timing out means the process has not ended.
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool App::waitForExit(std::chrono::milliseconds timeout) {
    return WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

DWORD App::exitCode() const {
    // While the process runs, STILL_ACTIVE is what the call reports.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

void App::kill() {
    // Ends with code 99 and waits up to 5 s for the process to be gone.
    TerminateProcess(pi_.hProcess, 99);
    WaitForSingleObject(pi_.hProcess, 5000);
}

namespace {

struct EnumState {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK collectTopLevel(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<EnumState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == s->pid && (!s->visibleOnly || IsWindowVisible(hwnd))) s->found.push_back(hwnd);
    // Returning TRUE keeps EnumWindows going over every top-level window.
    return TRUE;
}

}  // namespace

// With visibleOnly false, hidden windows are included; the order is the one EnumWindows gives.
std::vector<HWND> App::topLevelWindows(bool visibleOnly) const {
    EnumState state{pi_.dwProcessId, visibleOnly, {}};
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

HWND App::mainWindow(std::chrono::milliseconds timeout) {
    // The cached handle is reused only while it still names a window.
    if (main_ && IsWindow(main_)) return main_;
    waitUntil(
        [&] {
            for (HWND w : topLevelWindows(false)) {
                // The main window carries the title in its caption and, unlike the
                // application window that owns the taskbar button, has controls.
                // Message boxes carry the title too; they are dialogs.
                if (windowText(w).rfind("Murvane  ver 1.1", 0) == 0 && GetWindow(w, GW_CHILD) &&
                    className(w) != "#32770") {
                    main_ = w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    // Null when no window matched before the timeout.
    return main_;
}

HWND App::control(int id) {
    HWND main = mainWindow();
    return main ? GetDlgItem(main, id) : nullptr;
}

MessageBoxInfo App::waitForMessageBox(std::chrono::milliseconds timeout) {
    MessageBoxInfo info;
    waitUntil(
        [&] {
            for (HWND w : topLevelWindows(true)) {
                if (className(w) == "#32770") {
                    info.hwnd = w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    // Caption and text stay empty when no dialog appeared.
    if (info.hwnd) {
        info.caption = windowText(info.hwnd);
        // The message text is the box's static control with id 0xFFFF.
        HWND text = GetDlgItem(info.hwnd, 0xFFFF);
        info.text = text ? windowText(text) : std::string();
    }
    return info;
}

std::string windowText(HWND hwnd) {
    wchar_t buffer[4096];
    // SMTO_ABORTIFHUNG with 5 s keeps a hung program from blocking the test.
    LRESULT n = SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                                    5000, nullptr);
    (void)n;
    return narrow(buffer, static_cast<int>(wcsnlen(buffer, 4096)));
}

std::string className(HWND hwnd) {
    wchar_t buffer[256];
    // Zero on failure gives an empty string.
    int n = GetClassNameW(hwnd, buffer, 256);
    return narrow(buffer, n);
}

RECT clientRectOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

int px(int designPixels) {
    (void)kDpiAware;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // MulDiv rounds: at 144 dpi, px(10) is 15. The process was made DPI-aware at load, so the DPI
    // read is the real one.
    return MulDiv(designPixels, dpi, 96);
}

bool isChecked(HWND checkBox) {
    return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void click(HWND hwnd) {
    RECT r = clientRectOf(hwnd);
    // Client coordinates of the centre: an 80 × 24 control gets (40, 12).
    LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

void pressKey(HWND hwnd, WORD vk) {
    UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    // lParam holds a repeat count of 1 and the scan code in bits 16 to 23; the key-up adds bits 30
    // and 31.
    PostMessageW(hwnd, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageW(hwnd, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
}

void dismissMessageBox(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    if (ok) {
        // OK is pressed as a BN_CLICKED command; boxes without an OK button get WM_CLOSE instead.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    } else {
        PostMessageW(box, WM_CLOSE, 0, 0);
    }
    // Waits up to 5 s; a box still there afterwards is not reported.
    waitUntil([&] { return !IsWindow(box); }, std::chrono::seconds(5));
}

bool startedUp(const App& app) {
    return waitUntil(
        [&] {
            // Polls up to 20 s for the process's window with that class and exact caption.
            for (HWND w : app.topLevelWindows(false))
                if (className(w) == "MurvaneTrayIcon" && windowText(w) == "Murvane  ver 1.1") return true;
            return false;
        },
        std::chrono::seconds(20));
}

bool samePath(const std::string& a, const std::string& b) {
    // A case-blind ordinal comparison of the texts only: "C:\a" and "C:\a\" differ, and no path is
    // resolved.
    return CompareStringOrdinal(widen(a).c_str(), -1, widen(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace e2e
