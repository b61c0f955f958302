/*
 * Draws a single line of text itself, in a window of its own registered class, over either its own
 * background or the parent's. Alignment, transparency and text changes only store the new value
 * and invalidate, so everything visible comes from paint. A disabled label outside high contrast
 * is drawn twice to look engraved. Hit-testing passes through the label, so it never takes a click
 * itself.
 */
#include "ui/label.h"

#include "platform/handles.h"
#include "platform/text.h"
#include "ui/contrast.h"

#include <oleacc.h>

namespace ui {

void Label::create(Wnd& parent, const WndArgs& args) {
    registerClass(L"MurvaneLabel", 0);
    createWindow(&parent, nullptr, L"MurvaneLabel", 0, 0, args);
}

void Label::setAlignment(HAlign horizontal, VAlign vertical) {
    align_ = horizontal;
    layout_ = vertical;
    invalidate();
}

void Label::setTransparent(bool transparent) {
    transparent_ = transparent;
    invalidate();
}

void Label::setText(const std::string& text) {
    // An unchanged text returns early, sparing a repaint.
    if (text == this->text()) return;
    Wnd::setText(text);
    invalidate();
}

long Label::accessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

long Label::accessibleState() const { return STATE_SYSTEM_READONLY; }

void Label::paint(HDC dc) {
    RECT client{};
    GetClientRect(handle(), &client);
    if (transparent_) {
        fillParentBackground(dc, client);
    } else {
        fillBackground(dc, client);
    }
    std::wstring text = platform::widen(this->text());
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter;
    // DT_SINGLELINE is needed for DT_VCENTER and DT_BOTTOM to take effect.
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
    format |= align_ == HAlign::Center ? DT_CENTER : align_ == HAlign::Right ? DT_RIGHT : DT_LEFT;
    format |= layout_ == VAlign::Center ? DT_VCENTER : layout_ == VAlign::Bottom ? DT_BOTTOM : DT_TOP;
    const platform::SelectedObject selectedFont(dc, fontHandle());
    SetBkMode(dc, TRANSPARENT);
    // In high contrast a disabled label keeps the plain text colour instead of the engraved greys.
    if (enabled() || highContrast()) {
        SetTextColor(dc, textColor());
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    } else {
        // Engraved: a highlight one pixel down and right, the shadow on top.
        RECT shifted = client;
        OffsetRect(&shifted, scale(1), scale(1));
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    }
}

LRESULT Label::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // clicks go to what lies under a label
    case WM_ENABLE:
        // Repaints on enabling or disabling so the label switches between the plain and the
        // engraved look.
        invalidate();
        break;
    default:
        break;
    }
    return PaintedWnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
