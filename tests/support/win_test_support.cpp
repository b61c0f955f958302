/*
 * Implements the helpers of the in-process window tests: an error list that the application's
 * error handler fills, a message pump, readers of painted pixels, window text and tooltip text,
 * and DPI arithmetic. WatchingServices appends each timer, message box and link call to its public
 * vectors instead of making it. RunKeyServices builds on WatchingServices and keeps the autorun
 * value of each Run key in memory, passing every other key to the real registry.
 * installErrorRecorder must run before the code whose errors a test checks, and tests clear
 * recordedErrors themselves.
 */
#include "support/win_test_support.h"

#include "platform/text.h"
#include "ui/event.h"

namespace wintest {

std::vector<std::string>& recordedErrors() {
    // A function-local static, so the list exists on first use and every test in the process
    // shares it; nothing here clears it.
    static std::vector<std::string> errors;
    return errors;
}

void installErrorRecorder() {
    // The handler only appends, so no box is shown and the texts stay in the order they were
    // reported.
    ui::setErrorHandler([](const std::string& message) { recordedErrors().push_back(message); });
}

void pump() {
    MSG msg;
    // PeekMessageW with PM_REMOVE never waits. The loop ends once the queue is empty, so messages
    // posted by the handlers it runs are handled in the same call.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<COLORREF> paintedPixels(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen DC, because one compatible with a fresh memory
    // DC would be monochrome. The client rectangle starts at 0,0, so right and bottom are its
    // width and height.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The window paints itself into the memory DC, so it need not be visible. Pixels are then read
    // row by row: index y * width + x holds pixel (x, y).
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    // The old object goes back into the DC before the bitmap is deleted, since a bitmap still
    // selected into a DC cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::map<COLORREF, int> paintedColours(HWND hwnd) {
    std::map<COLORREF, int> counts;
    // Example: a 10 by 10 client area, all white but one black pixel, gives white 99 and black 1.
    for (COLORREF pixel : paintedPixels(hwnd)) ++counts[pixel];
    return counts;
}

bool WatchingServices::setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) {
    // With timersAvailable false, the call fails and is not recorded, as on a system that has no
    // timers left.
    if (!timersAvailable) return false;
    timerCalls.push_back({hwnd, id, milliseconds, true});
    return true;
}

// A kill is recorded with 0 milliseconds and set false, so sets and kills stay in one ordered
// list.
void WatchingServices::killTimer(HWND hwnd, UINT_PTR id) { timerCalls.push_back({hwnd, id, 0, false}); }

int WatchingServices::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    boxes.push_back({owner, text, caption, flags});
    // whileBoxOpen runs after the call is recorded, so it already sees this box in boxes. The
    // answer is IDOK whatever the flags ask.
    if (whileBoxOpen) whileBoxOpen();
    return IDOK;
}

void WatchingServices::openLink(HWND owner, const std::string& target) { links.emplace_back(owner, target); }

bool RunKeyServices::isRunValue(const std::string& key, const std::string& name) {
    return key == "Software\\Microsoft\\Windows\\CurrentVersion\\Run" && name == "Murvane";
}

platform::RegResult RunKeyServices::regWriteString(platform::RegRoot root, const std::string& key,
                                                   const std::string& name, const std::string& value,
                                                   bool create, bool flush) {
    // Every key and name other than the autorun value goes to WatchingServices and so to the real
    // registry.
    if (!isRunValue(key, name)) return WatchingServices::regWriteString(root, key, name, value, create, flush);
    RunKey& run = runKey(root);
    // The call is recorded before access is checked, so a refused write still shows in calls.
    run.calls.push_back("write " + value + (create ? " create" : " open") + (flush ? " flush" : " noflush"));
    // A refused write leaves holds and value as they were.
    if (run.access != platform::RegResult::Done) return run.access;
    run.holds = true;
    run.value = value;
    return platform::RegResult::Done;
}

platform::RegResult RunKeyServices::regDeleteValue(platform::RegRoot root, const std::string& key,
                                                   const std::string& name) {
    if (!isRunValue(key, name)) return WatchingServices::regDeleteValue(root, key, name);
    RunKey& run = runKey(root);
    // Recorded before the access check, like a write, and a refused delete keeps the value.
    run.calls.push_back("delete");
    if (run.access != platform::RegResult::Done) return run.access;
    run.holds = false;
    run.value.clear();
    return platform::RegResult::Done;
}

bool RunKeyServices::regReadString(platform::RegRoot root, const std::string& key, const std::string& name,
                                   std::string& value) {
    if (!isRunValue(key, name)) return WatchingServices::regReadString(root, key, name, value);
    // Reading needs no more than the right to query, which every user has.
    const RunKey& run = runKey(root);
    if (run.holds) value = run.value;
    return run.holds;
}

void mouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys) {
    // MAKELPARAM packs 16-bit halves. The WORD cast keeps a negative coordinate as its low 16
    // bits, the form in which the system packs such coordinates.
    SendMessageW(hwnd, msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void type(HWND hwnd, const std::string& chars) {
    // Each byte goes as its own WM_CHAR with a repeat count of 1. The unsigned char cast keeps
    // bytes above 0x7F from being sign-extended into a huge wParam.
    for (char c : chars) SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

std::string windowText(HWND hwnd) {
    wchar_t buffer[512];
    // Text longer than 511 units comes back cut, and n counts the units without the terminator.
    int n = GetWindowTextW(hwnd, buffer, 512);
    return platform::narrow(buffer, n);
}

std::wstring toolTipText(HWND tooltip, HWND tool, UINT message, UINT* flags) {
    wchar_t buffer[256] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    // A TTF_IDISHWND tool is looked up by its parent window as hwnd and its own handle as uId.
    info.hwnd = GetParent(tool);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = buffer;
    // Only TTM_GETTOOLINFOW's zero answer means a missing tool. For TTM_GETTEXTW, the zeroed
    // buffer is returned as it stands.
    if (!SendMessageW(tooltip, message, 256, reinterpret_cast<LPARAM>(&info)) && message == TTM_GETTOOLINFOW)
        return L"(no such tool)";
    if (flags) *flags = info.uFlags;
    return buffer;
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
    // When the variable is unset or empty, n is 0; when it is too long, n is the size needed,
    // which is 32 or more. Both cases give "russian".
    return n > 0 && n < 32 ? platform::narrow(buffer, static_cast<int>(n)) : "russian";
}

// MulDiv rounds to the nearest: at 144 dpi, px(5) is 5 * 144 / 96 = 7.5, which becomes 8.
int px(int designPixels) { return MulDiv(designPixels, screenDpi(), 96); }

RECT pxPlace(int left, int top, int width, int height) {
    // Right is px(left) + px(width), not px(left + width). At 144 dpi, pxPlace(1, 0, 1, 0) gives
    // left 2 and right 4, where px(2) would give 3.
    return {px(left), px(top), px(left) + px(width), px(top) + px(height)};
}

int lineHeight(HFONT font) {
    // A memory DC made from no DC is compatible with the screen, so the height is in screen
    // pixels. tmHeight is ascent plus descent, without external leading.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics.tmHeight;
}

}  // namespace wintest
