#include "ui/form.h"

#include "ui/contrast.h"

#include <algorithm>

namespace ui {
namespace {

FormHost* currentHost = nullptr;

constexpr wchar_t kFormClass[] = L"MurvaneForm";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// The common controls among the children learn of new system colours only
// from their top-level window.
BOOL CALLBACK passSysColorChange(HWND child, LPARAM) {
    SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

BOOL CALLBACK changeControlDpi(HWND child, LPARAM dpi) {
    if (Wnd* control = Wnd::fromHandle(child)) control->changeDpi(static_cast<int>(dpi));
    return TRUE;
}

struct AccessKeySearch {
    wchar_t key;
    bool taken;
};

BOOL CALLBACK offerAccessKey(HWND child, LPARAM search) {
    auto* s = reinterpret_cast<AccessKeySearch*>(search);
    if (Wnd* control = Wnd::fromHandle(child)) s->taken = control->pressAccessKey(s->key);
    return !s->taken;
}

BOOL CALLBACK redrawChild(HWND child, LPARAM) {
    InvalidateRect(child, nullptr, FALSE);
    return TRUE;
}

// The top left corner of a window of that size in the middle of the screen.
POINT centredPlace(int width, int height) {
    return {std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
            std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2)};
}

bool keyboardCuesAlwaysOn() {
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &on, 0) && on;
}

}  // namespace

FormHost* formHost() { return currentHost; }
void setFormHost(FormHost* host) { currentHost = host; }

Form::~Form() {
    if (handle() && currentHost) currentHost->formDestroyed(*this);
}

void Form::create(const FormArgs& args) {
    // The icons go with the class: a window made with them shows them at
    // once, where icons set on it afterwards are taken in again each time.
    const HICON icon = currentHost ? currentHost->formIcon(false) : nullptr;
    const HICON smallIcon = currentHost ? currentHost->formIcon(true) : nullptr;
    registerClass(kFormClass, CS_DBLCLKS, IDC_ARROW, icon, smallIcon);
    readHighContrast();
    drawnInContrast_ = highContrast();
    designClient_ = {args.clientWidth, args.clientHeight};
    setDpi(systemDpi());
    RECT frame{0, 0, scale(args.clientWidth), scale(args.clientHeight)};
    adjustWindowRectAt(frame, kFormStyle, kFormExStyle, dpi());
    // Made where its first show puts it, so that the show need not move it.
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const POINT centre = centredPlace(width, height);
    WndArgs wnd = at(centre.x, centre.y, width, height)
                      .caption(args.caption)
                      .withFont(args.font)
                      .color(args.color)
                      .hidden();
    createWindow(nullptr, currentHost ? currentHost->ownerWindow() : nullptr, kFormClass, kFormStyle, kFormExStyle,
                 wnd);
    setClassIcons(handle(), icon, smallIcon);
    // The monitor the window came up on may have another scale than the system's
    // (changed since the user logged on): the form is laid out for the monitor's.
    changeDpi(dpiOf(handle()));
    sizeFrameForClient();
    keyPreview_ = args.keyPreview;
    uiState_ = keyboardCuesAlwaysOn() ? 0 : UISF_HIDEACCEL;
    if (currentHost) currentHost->formCreated(*this);
}

// The frame the system really drew may differ from what it predicted: the
// client area gets its designed size.
void Form::sizeFrameForClient() {
    RECT client{};
    GetClientRect(handle(), &client);
    int dx = scale(designClient_.cx) - client.right;
    int dy = scale(designClient_.cy) - client.bottom;
    if (dx || dy) {
        RECT r = bounds();
        SetWindowPos(handle(), nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Form::applyDpi(int dpi, int left, int top) {
    if (dpi == this->dpi()) return;
    changeDpi(dpi);
    EnumChildWindows(handle(), changeControlDpi, dpi);
    RECT frame{0, 0, scale(designClient_.cx), scale(designClient_.cy)};
    adjustWindowRectAt(frame, kFormStyle, kFormExStyle, dpi);
    SetWindowPos(handle(), nullptr, left, top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    sizeFrameForClient();
    if (onDpiChanged) onDpiChanged(this);
}

void Form::followSystemColours(bool coloursChanged) {
    readHighContrast();
    if (!coloursChanged && drawnInContrast_ == highContrast()) return;
    drawnInContrast_ = highContrast();
    RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Form::centreOnScreen() {
    const RECT r = bounds();
    const POINT centre = centredPlace(r.right - r.left, r.bottom - r.top);
    if (centre.x == r.left && centre.y == r.top) return;
    SetWindowPos(handle(), nullptr, centre.x, centre.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::setVisible(bool visible) {
    if (visible) {
        if (!shownOnce_) {
            centreOnScreen();
            shownOnce_ = true;
        }
        visible_ = true;
        if (currentHost) currentHost->formVisibilityChanged(*this);
        ShowWindow(handle(), SW_SHOWNORMAL);
    } else {
        visible_ = false;
        ShowWindow(handle(), SW_HIDE);
        if (currentHost) currentHost->formVisibilityChanged(*this);
    }
}

void Form::bringToFront() {
    SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (visible_) SetForegroundWindow(handle());
}

void Form::close() {
    CloseAction action = CloseAction::Hide;
    if (onClose) onClose(this, action);
    if (action == CloseAction::None) return;
    if (currentHost && currentHost->isMainForm(*this)) {
        currentHost->terminate();
    } else if (action == CloseAction::Minimize) {
        ShowWindow(handle(), SW_MINIMIZE);
    } else {
        hide();
    }
}

Wnd* Form::firstFocusable() const {
    for (Wnd* w : tabOrder_)
        if (w->canFocus()) return w;
    return nullptr;
}

bool Form::selectNext(bool forward) {
    if (tabOrder_.empty()) return false;
    const int n = static_cast<int>(tabOrder_.size());
    HWND focus = GetFocus();
    int current = -1;
    for (int i = 0; i < n; ++i) {
        HWND h = tabOrder_[static_cast<size_t>(i)]->handle();
        if (focus && (focus == h || IsChild(h, focus))) {
            current = i;
            break;
        }
    }
    if (current < 0) current = forward ? -1 : n;
    for (int step = 1; step <= n; ++step) {
        int i = ((forward ? current + step : current - step) % n + n) % n;
        Wnd* candidate = tabOrder_[static_cast<size_t>(i)];
        if (candidate->canFocus()) {
            if (candidate->handle() != focus) candidate->setFocus();
            return true;
        }
    }
    return false;
}

bool Form::pressAccessKey(wchar_t key) {
    AccessKeySearch search{key, false};
    EnumChildWindows(handle(), offerAccessKey, reinterpret_cast<LPARAM>(&search));
    return search.taken;
}

void Form::previewKey(Wnd* target, WORD key) {
    // Alt shows the access keys, as it does in the system's dialogs.
    if (key == VK_MENU) SendMessageW(handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    if (target != this && !keyPreview_) return;
    if (!onKeyDown) return;
    runEvent([&] { onKeyDown(this, key); });
}

Form* Form::fromWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    return dynamic_cast<Form*>(fromHandle(GetAncestor(hwnd, GA_ROOT)));
}

void Form::restoreFocus() {
    HWND target = nullptr;
    if (lastFocus_ && IsWindow(lastFocus_) && IsChild(handle(), lastFocus_) && IsWindowEnabled(lastFocus_) &&
        IsWindowVisible(lastFocus_))
        target = lastFocus_;
    if (!target)
        if (Wnd* first = firstFocusable()) target = first->handle();
    SetFocus(target ? target : handle());
}

LRESULT Form::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT r{};
        GetClientRect(handle(), &r);
        fillBackground(reinterpret_cast<HDC>(wParam), r);
        return 1;
    }
    case WM_CLOSE:
        runEvent([this] { close(); });
        return 0;
    case WM_QUERYENDSESSION:
        // Log-off and shut-down are agreed to at once.
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: the program ends with it, without the close
        // operation and so without saving anything.
        if (wParam && currentHost && currentHost->isMainForm(*this)) currentHost->terminate();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(handle(), focus)) lastFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            restoreFocus();
        }
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the system suggests the new place.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        runEvent([&] { applyDpi(HIWORD(wParam), suggested->left, suggested->top); });
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        EnumChildWindows(handle(), passSysColorChange, 0);
        followSystemColours(true);
        break;
    case WM_SETTINGCHANGE:
        followSystemColours(false);
        break;
    case WM_DISPLAYCHANGE:
        if (onDisplayChange) runEvent([this] { onDisplayChange(this); });
        break;
    case WM_QUERYUISTATE:
        return uiState_;
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE: {
        // The form keeps the state of its access keys itself, whatever the
        // system does with the rest.
        const WORD old = uiState_;
        if (HIWORD(wParam) & UISF_HIDEACCEL) {
            if (LOWORD(wParam) == UIS_SET) uiState_ |= UISF_HIDEACCEL;
            if (LOWORD(wParam) == UIS_CLEAR) uiState_ &= static_cast<WORD>(~UISF_HIDEACCEL);
        }
        if (uiState_ != old) {
            EnumChildWindows(handle(), redrawChild, 0);
        }
        break;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE && currentHost && currentHost->isMainForm(*this)) {
            currentHost->minimize();
            return 0;
        }
        break;
    default:
        break;
    }
    return Wnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
