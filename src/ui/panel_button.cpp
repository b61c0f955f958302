/*
 * Draws a bevelled caption panel and turns raw mouse messages into press, release and click
 * events. A press of any button adds its bit to buttonsDown_, and the first press captures the
 * mouse. A release clears its bit and frees the capture when no bit is left, and a left release
 * lets Clickable decide whether to click. Losing the capture while buttons are down ends the press
 * with no click. Bevel changes repaint and are announced to screen readers.
 */
#include "ui/panel_button.h"

#include <oleacc.h>
#include <windowsx.h>

namespace ui {
namespace {

// Gives one mask bit per button from its enum value; for example, value 2 gives mask 4.
unsigned bit(MouseButton button) { return 1u << static_cast<unsigned>(button); }

}  // namespace

void PanelButton::create(Wnd& parent, const WndArgs& args) {
    registerClass(L"MurvanePanel", CS_DBLCLKS);
    createWindow(&parent, nullptr, L"MurvanePanel", 0, 0, args);
}

void PanelButton::setBevelOuter(BevelCut cut) {
    if (outer_ == cut) return;
    outer_ = cut;
    invalidate();
    // A screen reader hears it pressed and released.
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, handle(), OBJID_CLIENT, CHILDID_SELF);
}

long PanelButton::accessibleRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

long PanelButton::accessibleState() const { return outer_ == BevelCut::Lowered ? STATE_SYSTEM_PRESSED : 0; }

std::string PanelButton::accessibleAction() const { return "Нажать"; }

void PanelButton::buttonDown(MouseButton button, WPARAM wParam, LPARAM lParam, bool secondOfDouble) {
    if (!enabled()) return;
    // Only the first button down captures, so the mouse stays with the panel until every button is
    // up.
    if (buttonsDown_ == 0) SetCapture(handle());
    buttonsDown_ |= bit(button);
    if (button == MouseButton::Left) armClick(secondOfDouble);
    if (onMouseDown) {
        // The coordinates are signed, so a press left of the client area gives a negative x.
        int x = GET_X_LPARAM(lParam);
        int y = GET_Y_LPARAM(lParam);
        runEvent([&] { onMouseDown(this, button, static_cast<UINT>(wParam), x, y); });
    }
}

void PanelButton::buttonUp(MouseButton button, WPARAM wParam, LPARAM lParam) {
    if (!(buttonsDown_ & bit(button))) return;  // pressed elsewhere
    buttonsDown_ &= ~bit(button);
    if (buttonsDown_ == 0 && GetCapture() == handle()) {
        // releasing_ marks this as the panel's own release, so the WM_CAPTURECHANGED it sends is
        // not taken for a lost press.
        releasing_ = true;
        ReleaseCapture();
        releasing_ = false;
    }
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    if (button == MouseButton::Left && releaseClicks(x, y)) runEvent([this] { click(); });
    // Skipped when the window no longer has a handle after the click ran.
    if (onMouseUp && handle()) runEvent([&] { onMouseUp(this, button, static_cast<UINT>(wParam), x, y); });
}

void PanelButton::paint(HDC dc) {
    RECT client{};
    GetClientRect(handle(), &client);
    fillBackground(dc, client);
    drawBevel(dc, client, outer_, scale(1));
    RECT inner = client;
    // The caption is inset by the border width, scale(1), on each side.
    InflateRect(&inner, -scale(1), -scale(1));
    drawCaption(dc, inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_EXPANDTABS);
}

LRESULT PanelButton::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        buttonDown(MouseButton::Left, wParam, lParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        buttonDown(MouseButton::Left, wParam, lParam, true);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        buttonDown(MouseButton::Right, wParam, lParam, msg == WM_RBUTTONDBLCLK);
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        buttonDown(MouseButton::Middle, wParam, lParam, msg == WM_MBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        buttonUp(MouseButton::Left, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        buttonUp(MouseButton::Right, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        buttonUp(MouseButton::Middle, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away (a message box, Alt+Tab): the press is over, nothing acts.
        if (!releasing_ && buttonsDown_) {
            buttonsDown_ = 0;
            disarmClick();
            // Reported as a left release at (-1, -1) with no key flags, whichever buttons were
            // down.
            if (onMouseUp) runEvent([this] { onMouseUp(this, MouseButton::Left, 0, -1, -1); });
        }
        return 0;
    default:
        break;
    }
    return Clickable::wndProc(msg, wParam, lParam);
}

}  // namespace ui
