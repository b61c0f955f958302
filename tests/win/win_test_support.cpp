#include "win_test_support.h"

#include "platform/text.h"
#include "platform/ui/event.h"

#include <shellapi.h>

namespace wintest {

// Function-local static, so every test in the process shares one list that lives until exit;
// nothing here clears it.
std::vector<std::string>& recordedErrors() {
    static std::vector<std::string> errors;
    return errors;
}

void installErrorRecorder() {
    ui::setErrorHandler([](const std::string& message) { recordedErrors().push_back(message); });
}

void pump() {
    MSG msg;
    // Drains the queue without blocking and returns once it is empty, so messages posted while
    // dispatching are also handled.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    wchar_t name[MAX_PATH];
    // With a unique value of 0 the call creates an empty file to reserve a fresh name, which is
    // then replaced by a directory of that name.
    GetTempFileNameW(base, L"mur", 0, name);  // makes a file of that name
    DeleteFileW(name);
    CreateDirectoryW(name, nullptr);
    path_ = platform::narrow(name) + "\\";
}

TempFolder::~TempFolder() {
    // Drops the trailing backslash; SHFileOperationW reads a list ended by two nulls, and c_str()
    // supplies the second.
    std::wstring from = platform::widen(path_.substr(0, path_.size() - 1));
    from.push_back(L'\0');  // a double-terminated list
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

bool WatchingServices::setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) {
    // When timers are switched off, the call fails and nothing is recorded.
    if (!timersAvailable) return false;
    timerCalls.push_back({hwnd, id, milliseconds, true});
    return true;
}

void WatchingServices::killTimer(HWND hwnd, UINT_PTR id) { timerCalls.push_back({hwnd, id, 0, false}); }

int WatchingServices::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    boxes.push_back({owner, text, caption, flags});
    // The hook lets a test act while the box would be modal; the reply is always IDOK.
    if (whileBoxOpen) whileBoxOpen();
    return IDOK;
}

void WatchingServices::openLink(HWND owner, const std::string& target) { links.emplace_back(owner, target); }

void mouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys) {
    // Casting to WORD keeps the low 16 bits, so a negative coordinate is packed the way MAKELPARAM
    // expects.
    SendMessageW(hwnd, msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void type(HWND hwnd, const std::string& chars) {
    // Going through unsigned char stops bytes above 127 from sign-extending; lParam 1 is a repeat
    // count of one.
    for (char c : chars) SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

std::string windowText(HWND hwnd) {
    wchar_t buffer[512];
    int n = GetWindowTextW(hwnd, buffer, 512);
    return platform::narrow(buffer, n);
}

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::string prefixKind() {
    wchar_t buffer[32] = {};
    DWORD n = GetEnvironmentVariableW(L"MURVANE_PREFIX_KIND", buffer, 32);
    // A zero return means the variable is unset, and 32 or more means it did not fit; both fall
    // back to "russian".
    return n > 0 && n < 32 ? platform::narrow(buffer, static_cast<int>(n)) : "russian";
}

// Scales from a 96 DPI base with rounding, e.g. 10 at 144 DPI gives 15.
int px(int designPixels) { return MulDiv(designPixels, screenDpi(), 96); }

RECT pxPlace(int left, int top, int width, int height) {
    return {px(left), px(top), px(left) + px(width), px(top) + px(height)};
}

}  // namespace wintest
