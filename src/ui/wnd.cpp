/*
 * Implements the toolkit's base window object and its painted variant. createWindow() takes DPI,
 * font and colour from the parent object (or from arguments and defaults for a top-level window),
 * then makes the HWND through createBound(). A control with no font of its own shares the parent's
 * FontHandle through a shared_ptr, and the background brush is cached lazily. dispatch() receives
 * every message. It answers accessibility requests, sends child notifications back to the child's
 * object through reflectTo() and reflected(), lets the top-level window preview key presses, and
 * then calls the virtual wndProc().
 */
#include "ui/wnd.h"

#include "platform/handles.h"
#include "platform/text.h"
#include "ui/contrast.h"

#include <commctrl.h>

namespace ui {

// The window goes before the fonts and brushes it may still be using.
Wnd::~Wnd() { destroyWindow(); }

void Wnd::createWindow(Wnd* parent, HWND owner, const wchar_t* className, DWORD style, DWORD exStyle,
                       const WndArgs& args, std::optional<Color> defaultColor) {
    parent_ = parent;
    // A control takes its parent's DPI and is scaled to it; a top-level window
    // comes already sized for the DPI set with setDpi().
    int left = args.left, top = args.top, width = args.width, height = args.height;
    if (parent) {
        // The DPI must be copied before the scale() calls below, since scale() reads dpi_.
        dpi_ = parent->dpi_;
        // The 96-dpi rectangle is kept so that changeDpi() can place the control again from its
        // design rather than from its current pixels.
        design_ = {left, top, left + width, top + height};
        left = scale(left);
        top = scale(top);
        width = scale(width);
        height = scale(height);
        font_ = args.font ? *args.font : parent->font_;
        ownFont_ = args.font.has_value();
        // Without a font of its own, the control holds the parent's FontHandle object itself, so
        // the HFONT stays alive while either window uses it.
        fontHandle_ = ownFont_ ? std::make_shared<FontHandle>(font_, dpi_) : parent->fontHandle_;
        // Order of precedence: the argument's colour, then the caller's default, then the parent's
        // colour.
        color_ = args.background ? *args.background : (defaultColor ? *defaultColor : parent->color_);
    } else {
        font_ = args.font ? *args.font : Font{};
        ownFont_ = true;
        fontHandle_ = std::make_shared<FontHandle>(font_, dpi_);
        color_ = args.background ? *args.background : (defaultColor ? *defaultColor : colors::btnFace);
    }
    // Applied after the font is chosen, so it overrides the colour of an inherited font as well;
    // font_ is this window's own copy, so the parent's font is unchanged.
    if (args.textColor) font_.color = *args.textColor;
    hint_ = args.hintText;

    if (parent) style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (!args.enabled) style |= WS_DISABLED;
    if (args.visible) style |= WS_VISIBLE;
    // A child passes its control id in the HMENU slot, as Win32 expects, and the parent's HWND as
    // its parent; a top-level window gets the owner and no menu.
    createBound(exStyle, className, platform::widen(args.text).c_str(), style, left, top, width, height,
                parent ? parent->handle() : owner,
                parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.controlId)) : nullptr);
    HWND hwnd = handle();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_->get()), FALSE);
    if (parent && !parent->childrenMadeTopFirst_) {
        // Later controls lie on top of earlier ones, whatever the system's default.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

Wnd* Wnd::fromHandle(HWND hwnd) { return dynamic_cast<Wnd*>(objectOf(hwnd)); }

// Walks the parent_ chain of objects, not the HWND parent chain.
Wnd* Wnd::topLevel() const {
    const Wnd* w = this;
    while (w->parent_) w = w->parent_;
    return const_cast<Wnd*>(w);
}

int Wnd::id() const { return handle() ? GetDlgCtrlID(handle()) : 0; }

RECT Wnd::bounds() const {
    RECT r{};
    if (!handle()) return r;
    GetWindowRect(handle(), &r);
    // The RECT is mapped as two POINTs, so both corners go from screen coordinates to the parent's
    // client coordinates.
    if (parent_) MapWindowPoints(HWND_DESKTOP, parent_->handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int Wnd::width() const {
    RECT r = bounds();
    return r.right - r.left;
}

int Wnd::height() const {
    RECT r = bounds();
    return r.bottom - r.top;
}

void Wnd::setBounds(int left, int top, int width, int height) {
    SetWindowPos(handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Wnd::clientSize() const {
    RECT r{};
    GetClientRect(handle(), &r);
    // A client rectangle always starts at 0,0, so right and bottom are the width and height.
    return {r.right, r.bottom};
}

std::string Wnd::text() const {
    int n = GetWindowTextLengthW(handle());
    // One extra character for the terminating null. The count returned by GetWindowTextW, not the
    // earlier length, is passed to narrow().
    std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(handle(), buffer.data(), n + 1);
    return platform::narrow(buffer.c_str(), n);
}

void Wnd::setText(const std::string& text) {
    SetWindowTextW(handle(), platform::widen(text).c_str());
}

bool Wnd::enabled() const { return IsWindowEnabled(handle()) != FALSE; }

void Wnd::setEnabled(bool enabled) {
    // Returning early on no change avoids a needless repaint.
    if (this->enabled() == enabled) return;
    EnableWindow(handle(), enabled);
    invalidate();
}

bool Wnd::visible() const { return (GetWindowLongW(handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Wnd::setVisible(bool visible) {
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(handle(), visible ? SW_SHOWNA : SW_HIDE);
}

bool Wnd::canFocus() const {
    return handle() && tabStop_ && IsWindowEnabled(handle()) && IsWindowVisible(handle());
}

void Wnd::setFocus() { SetFocus(handle()); }

bool Wnd::focused() const {
    HWND focus = GetFocus();
    // This is also true when the focus is on a window inside this one.
    return focus && (focus == handle() || IsChild(handle(), focus));
}

void Wnd::setFont(const Font& font) {
    font_ = font;
    ownFont_ = true;
    fontHandle_ = std::make_shared<FontHandle>(font_, dpi_);
    fontChanged();
}

void Wnd::changeDpi(int dpi) {
    const int oldDpi = dpi_;
    if (!handle() || dpi <= 0 || dpi == oldDpi) return;
    dpi_ = dpi;
    // A control without its own font takes the parent's current handle. The parent should
    // therefore be moved to the new DPI first, or the child keeps the old-DPI font.
    fontHandle_ = ownFont_ || !parent_ ? std::make_shared<FontHandle>(font_, dpi_) : parent_->fontHandle_;
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
    if (parent_) {
        setBounds(scale(design_.left), scale(design_.top), scale(design_.right - design_.left),
                  scale(design_.bottom - design_.top));
    }
    dpiChanged(oldDpi);
    invalidate();
}

void Wnd::dpiChanged(int) {}

void Wnd::previewKey(Wnd*, WORD) {}

void Wnd::setFontColor(Color color) {
    if (font_.color == color) return;
    font_.color = color;
    invalidate();
}

HFONT Wnd::fontHandle() const { return fontHandle_ ? fontHandle_->get() : nullptr; }

HBRUSH Wnd::brush() const {
    // Under high contrast the system's shared brush is returned and nothing is cached. Otherwise
    // the cached brush is made again only when color_ has changed since it was made.
    if (highContrast()) return GetSysColorBrush(contrastBackColor());
    if (!brush_ || brush_->color() != color_) brush_ = std::make_shared<Brush>(color_);
    return brush_->get();
}

COLORREF Wnd::textColor() const {
    return highContrast() ? GetSysColor(contrastTextColor()) : toColorRef(font_.color);
}

int Wnd::contrastTextColor() const {
    if (!enabled()) return COLOR_GRAYTEXT;
    return contrastBackColor() == COLOR_WINDOW ? COLOR_WINDOWTEXT : COLOR_BTNTEXT;
}

// Only the exact button-face colour counts as a button surface; every other colour counts as a
// text area.
int Wnd::contrastBackColor() const { return color_ == colors::btnFace ? COLOR_BTNFACE : COLOR_WINDOW; }

void Wnd::setAccessibleName(const std::string& name) {
    if (name == accessibleName_) return;
    accessibleName_ = name;
    if (handle()) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle(), OBJID_CLIENT, CHILDID_SELF);
}

std::string Wnd::accessibleName() const {
    if (!accessibleName_.empty()) return accessibleName_;
    // With no name set, a control with a role of its own is named by its text, and any other
    // control by its hint.
    return accessibleRole() != 0 ? text() : hint_;
}

bool Wnd::pressAccessKey(wchar_t) { return false; }

void Wnd::invalidate() const {
    if (handle()) InvalidateRect(handle(), nullptr, TRUE);
}

void Wnd::fontChanged() {
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), TRUE);
    invalidate();
}

void Wnd::fillBackground(HDC dc, const RECT& rect) const { FillRect(dc, &rect, brush()); }

void Wnd::fillParentBackground(HDC dc, const RECT& rect) const {
    FillRect(dc, &rect, parent_ ? parent_->brush() : brush());
}

LRESULT Wnd::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETFONT) {
        // Our own window classes keep no font of their own: answer with ours.
        LRESULT font = defaultProc(msg, wParam, lParam);
        return font ? font : reinterpret_cast<LRESULT>(fontHandle());
    }
    return defaultProc(msg, wParam, lParam);
}

bool Wnd::reflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool Wnd::reflectTo(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Wnd* target = fromHandle(child);
    if (!target) return false;
    if (target->reflected(msg, wParam, lParam, result)) return true;
    // The seven WM_CTLCOLOR* messages are consecutive, so this range covers all of them.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        // Default colours: the control's font colour on its own colour.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, target->textColor());
        SetBkColor(dc, highContrast() ? GetSysColor(target->contrastBackColor()) : toColorRef(target->color_));
        // The system paints the control's background with the brush returned here.
        result = reinterpret_cast<LRESULT>(target->brush());
        return true;
    }
    return false;
}

LRESULT Wnd::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Only controls answer WM_GETOBJECT themselves; a top-level window gets the default handling.
    if (msg == WM_GETOBJECT && parent_) {
        if (LRESULT object = accessibleObject(handle(), wParam, lParam)) return object;
    } else if (msg >= 0xC000 && msg == accessibleActionMessage()) {  // a registered message
        if (enabled()) runEvent([this] { doAccessibleAction(); });
        // The message is consumed even when the control is disabled and no action runs.
        return 0;
    }
    switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is the sending control's HWND. It is zero for menu and accelerator commands and
        // for a window's own scroll bars, and those go straight to wndProc().
        if (lParam && reflectTo(reinterpret_cast<HWND>(lParam), msg, wParam, lParam, result)) return result;
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications this window sends to itself are not reflected back to it.
        if (header && header->hwndFrom != handle() && reflectTo(header->hwndFrom, msg, wParam, lParam, result))
            return result;
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (reflectTo(reinterpret_cast<HWND>(lParam), msg, wParam, lParam, result)) return result;
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For menu items hwndItem does not name a control window, so they are left to wndProc().
        if (item->CtlType != ODT_MENU && reflectTo(item->hwndItem, msg, wParam, lParam, result)) return result;
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_MENU) break;
        // An owner-drawn box measures its items while it is being made.
        HWND child = GetDlgItem(handle(), static_cast<int>(item->CtlID));
        if (objectOrBeingMade(child) && reflectTo(child, msg, wParam, lParam, result)) return result;
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        topLevel()->previewKey(this, static_cast<WORD>(wParam));
        // previewKey() runs before this window handles the key and may destroy it, so the handle
        // is checked again.
        if (!handle()) return 0;  // the key closed this window
        break;
    default:
        break;
    }
    return wndProc(msg, wParam, lParam);
}

LRESULT PaintedWnd::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids a flash, since paint() covers the whole client
        // area.
        return 1;
    case WM_PAINT: {
        const platform::PaintSession session(handle());
        paint(session.dc());
        return 0;
    }
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT supplies its DC in wParam, so no paint session is opened.
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return Wnd::wndProc(msg, wParam, lParam);
    }
}

}  // namespace ui
