// The second yardstick of the start-up benchmark (scripts/startup-bench.sh):
// murvane.exe's main window built the plainest way. The same thirty child
// windows at the same places, each a system control (static, button, list box,
// combo box, edit with up-down, status bar), comctl32 6 through the same
// manifest, the drive box and the two lists filled by the system's own
// CB_DIR and LB_DIR, one font for all; shown once. Built with the same flags
// as murvane.exe; it ends on Esc or the close box.
#include "platform/startup_marks.h"

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

struct Child {
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

// murvane.exe's controls from the bottom of the stacking order up.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPanel = BS_PUSHBUTTON;
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_SORT | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kSpin = ES_CENTER | ES_NUMBER | WS_TABSTOP;
const Child kChildren[] = {
    {L"STATIC", L"", SS_SUNKEN, 0, 8, 185, 208, 160},
    {L"STATIC", L"", SS_SUNKEN, 0, 224, 185, 261, 160},
    {L"STATIC", L"", SS_SUNKEN, 0, 282, 8, 203, 152},
    {L"STATIC", L"", SS_BITMAP | SS_CENTERIMAGE, 0, 283, 9, 200, 150},
    // Over the empty picture, where murvane.exe's see-through picture shows it.
    {L"STATIC", L"Просмотр", SS_CENTER | SS_CENTERIMAGE, 0, 344, 80, 80, 20},
    {L"STATIC", L"секунд", SS_LEFT | SS_CENTERIMAGE, 0, 162, 316, 41, 20},
    {L"STATIC", L"минут", SS_LEFT | SS_CENTERIMAGE, 0, 172, 244, 32, 20},
    {L"STATIC", L"Программа будет закрыта через 500 секунд.", SS_CENTER | SS_CENTERIMAGE | WS_DISABLED, 0, 236, 322,
     238, 20},
    {L"BUTTON", L"Выход через                    секунд", kCheck, 0, 20, 316, 86, 20},
    {L"LISTBOX", L"", kList, WS_EX_CLIENTEDGE, 8, 34, 128, 126},
    {L"COMBOBOX", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 8, 8, 128, 19 + 8 * 16},
    {L"LISTBOX", L"", kList, WS_EX_CLIENTEDGE, 144, 8, 128, 152},
    {L"BUTTON", L"Отменить закрытие", kPanel | WS_DISABLED, 0, 236, 294, 128, 26},
    {L"BUTTON", L"Поместить картинку на Рабочий стол", kPanel, 0, 236, 195, 238, 26},
    {L"BUTTON", L"Сохранить настройки", kPanel, 0, 236, 228, 128, 26},
    {L"BUTTON", L"Сменить картинку при запуске", kCheck, 0, 20, 220, 188, 20},
    {L"BUTTON", L"Скрыть программу", kCheck, 0, 20, 292, 168, 20},
    {L"BUTTON", L"Скрыть", kPanel, 0, 372, 261, 102, 26},
    {L"BUTTON", L"Закрыть", kPanel, 0, 372, 294, 102, 26},
    {L"EDIT", L"500", kSpin | WS_DISABLED, WS_EX_CLIENTEDGE, 112, 317, 46, 20},
    {L"BUTTON", L"Помощь", kPanel, 0, 372, 228, 102, 26},
    {L"BUTTON", L"Менять каждые", kCheck, 0, 20, 244, 104, 20},
    {L"EDIT", L"240", kSpin | WS_DISABLED, WS_EX_CLIENTEDGE, 124, 245, 46, 20},
    {L"BUTTON", L"Применить настройки", kPanel, 0, 236, 261, 128, 26},
    {L"BUTTON", L"Автозагрузка программы", kCheck, 0, 20, 196, 168, 20},
    {STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 8, 162, 477, 19},
    {L"STATIC", L"Murvane Team", SS_CENTER | SS_NOTIFY, 0, 52, 166, 82, 14},
    {L"BUTTON", L"Случайная картинка", kCheck, 0, 20, 268, 168, 20},
};

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

int scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    platform::startupMark("wWinMain");
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"PlainWindow";
    if (!RegisterClassExW(&wc)) return 1;

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT frame{0, 0, scaled(492, dpi), scaled(353, dpi)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Plain window", kStyle,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                                width, height, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    platform::startupMark("main window");

    HFONT font = CreateFontW(-scaled(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"MS Sans Serif");
    // A new child goes under its siblings: made from the top one down, each
    // lies over the ones made after it, as in murvane.exe.
    constexpr int kCount = sizeof kChildren / sizeof kChildren[0];
    HWND made[kCount] = {};
    for (int i = kCount - 1; i >= 0; --i) {
        const Child& c = kChildren[i];
        HWND child = CreateWindowExW(c.exStyle, c.className, c.text, c.style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                     scaled(c.left, dpi), scaled(c.top, dpi), scaled(c.width, dpi),
                                     scaled(c.height, dpi), hwnd, nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        made[i] = child;
        if (c.className[0] == L'E') {  // the spin fields' buttons, inside the edit's right edge
            HWND buttons = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                           WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0,
                                           0, 0, 0, hwnd, nullptr, instance, nullptr);
            SendMessageW(buttons, UDM_SETBUDDY, reinterpret_cast<WPARAM>(child), 0);
        }
    }
    // The drives, the folders of the current folder and its pictures, listed by the system.
    wchar_t drives[] = L"*";
    SendMessageW(made[10], CB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(drives));
    SendMessageW(made[10], CB_SETCURSEL, 0, 0);
    wchar_t folders[] = L"*";
    SendMessageW(made[9], LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(folders));
    for (const wchar_t* mask : {L"*.jpg", L"*.jpe", L"*.jpeg", L"*.bmp"}) {
        wchar_t pattern[16];
        lstrcpynW(pattern, mask, 16);
        SendMessageW(made[11], LB_DIR, DDL_READWRITE | DDL_READONLY, reinterpret_cast<LPARAM>(pattern));
    }
    const int parts[] = {scaled(128, dpi), scaled(135, dpi), scaled(264, dpi), scaled(272, dpi), -1};
    SendMessageW(made[25], SB_SETPARTS, 5, reinterpret_cast<LPARAM>(parts));
    SendMessageW(made[25], SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L" Автор -"));
    SendMessageW(made[25], SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(L" Размер (Kb):  "));
    SendMessageW(made[25], SB_SETTEXTW, 4, reinterpret_cast<LPARAM>(L" Размер (Ш х В):  "));

    ShowWindow(hwnd, show);
    platform::startupMark("shown");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) DestroyWindow(hwnd);
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DeleteObject(font);
    return static_cast<int>(msg.wParam);
}
