#include "ui/static_link.h"

#include "platform/text.h"

#include <oleacc.h>

#include <commctrl.h>
#include <windowsx.h>

namespace ui {

void StaticLink::create(Wnd& parent, const WndArgs& args) {
    registerClass(L"MurvaneLink", CS_DBLCLKS, nullptr);
    createWindow(&parent, nullptr, L"MurvaneLink", 0, 0, args);
}

// The tooltip is a window of its own, made when the mouse first comes over
// the link (or it is asked for), not with the link: a window the start need
// not wait for.
HWND StaticLink::tooltip() const {
    if (tooltip_ || !handle()) return tooltip_.get();
    HWND parent = GetParent(handle());
    tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0,
                                   0, 0, 0, GetAncestor(parent, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr));
    // A width limit makes the tooltip honour line breaks.
    SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, scale(400));
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(handle());
    std::wstring text = platform::widen(hint());
    info.lpszText = text.data();
    SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tooltip_.get(), TTM_ACTIVATE, !hint().empty(), 0);
    return tooltip_.get();
}

void StaticLink::setHint(const std::string& hint) {
    Wnd::setHint(hint);
    updateTooltip();
}

void StaticLink::updateTooltip() {
    if (!tooltip_) return;  // made with the hint of its time
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = GetParent(handle());
    info.uId = reinterpret_cast<UINT_PTR>(handle());
    std::wstring text = platform::widen(hint());
    info.lpszText = text.data();
    SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tooltip_.get(), TTM_ACTIVATE, !hint().empty(), 0);
}

long StaticLink::accessibleRole() const { return ROLE_SYSTEM_LINK; }

long StaticLink::accessibleState() const { return STATE_SYSTEM_LINKED; }

std::string StaticLink::accessibleAction() const { return "Перейти"; }

int StaticLink::contrastTextColor() const { return enabled() ? COLOR_HOTLIGHT : COLOR_GRAYTEXT; }

void StaticLink::paint(HDC dc) {
    RECT client{};
    GetClientRect(handle(), &client);
    fillBackground(dc, client);
    drawCaption(dc, client, DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK);
}

LRESULT StaticLink::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!tooltip_ && tooltip()) {
            // The tooltip watches the link from its next message on: it is
            // handed this one, the first, itself.
            MSG first{handle(), msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
            const DWORD at = GetMessagePos();
            first.pt = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
            SendMessageW(tooltip_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&first));
        }
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        armClick(msg == WM_LBUTTONDBLCLK);
        SetCapture(handle());
        return 0;
    case WM_LBUTTONUP: {
        const bool clicks = releaseClicks(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (GetCapture() == handle()) ReleaseCapture();
        if (clicks) runEvent([this] { click(); });
        return 0;
    }
    case WM_CAPTURECHANGED:
        disarmClick();
        break;
    default:
        break;
    }
    return Clickable::wndProc(msg, wParam, lParam);
}

}  // namespace ui
