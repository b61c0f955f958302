#include "support/win_test_support.h"

#include "platform/text.h"
#include "platform/ui/event.h"

namespace wintest {

std::vector<std::string>& recordedErrors() {
    static std::vector<std::string> errors;
    return errors;
}

void installErrorRecorder() {
    ui::setErrorHandler([](const std::string& message) { recordedErrors().push_back(message); });
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool WatchingServices::setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) {
    if (!timersAvailable) return false;
    timerCalls.push_back({hwnd, id, milliseconds, true});
    return true;
}

void WatchingServices::killTimer(HWND hwnd, UINT_PTR id) { timerCalls.push_back({hwnd, id, 0, false}); }

int WatchingServices::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    boxes.push_back({owner, text, caption, flags});
    if (whileBoxOpen) whileBoxOpen();
    return IDOK;
}

void WatchingServices::openLink(HWND owner, const std::string& target) { links.emplace_back(owner, target); }

void mouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys) {
    SendMessageW(hwnd, msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void type(HWND hwnd, const std::string& chars) {
    for (char c : chars) SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

std::string windowText(HWND hwnd) {
    wchar_t buffer[512];
    int n = GetWindowTextW(hwnd, buffer, 512);
    return platform::narrow(buffer, n);
}

}  // namespace wintest
