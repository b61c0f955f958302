/*
 * Base for every window and control. Each Wnd is tied to its HWND twice: a window property, which
 * fromHandle reads, and a subclass whose reference data is the object. subclassProc sends each
 * message through dispatch, which hands control notifications that reach a parent back to the
 * child's reflected(), lets the Form preview keys, and then calls the virtual wndProc. A control
 * takes its parent's DPI, font and colour unless WndArgs set them; children without a font of
 * their own share the parent's FontHandle. Either end can go first: the destructor detaches and
 * destroys the window, and WM_NCDESTROY detaches the object.
 */
#include "platform/ui/wnd.h"

#include "platform/text.h"
#include "platform/ui/form.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>

namespace ui {
namespace {

// The same id is used to set and to remove, so only this subclass is removed.
constexpr UINT_PTR kSubclassId = 0x4D52;  // one subclass of ours per window
// The window property that leads from a window to its object.
constexpr wchar_t kObjectProperty[] = L"MurvaneWnd";

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

}  // namespace

// Detaching first means the window's last messages no longer reach an object that is being
// destroyed.
Wnd::~Wnd() {
    if (hwnd_) {
        HWND hwnd = hwnd_;
        detach();
        DestroyWindow(hwnd);
    }
}

// Can be called again without harm; afterwards hwnd_ is null and fromHandle no longer finds the
// object.
void Wnd::detach() {
    if (hwnd_) {
        RemoveWindowSubclass(hwnd_, subclassProc, kSubclassId);
        RemovePropW(hwnd_, kObjectProperty);
    }
    hwnd_ = nullptr;
}

// A class already registered is left as it is. DefWindowProcW is its procedure because all
// behaviour comes through the subclass.
void Wnd::registerClass(const wchar_t* name, UINT classStyle, LPCWSTR cursor) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance(), name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance();
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// The subclass is installed only after CreateWindowExW returns, so messages sent during creation
// don't reach dispatch.
void Wnd::createWindow(Wnd* parent, HWND owner, const wchar_t* className, DWORD style, DWORD exStyle,
                       const WndArgs& args, std::optional<Color> defaultColor) {
    parent_ = parent;
    // A control takes its parent's DPI and is scaled to it; a top-level window
    // comes already sized for the DPI set with setDpi().
    int left = args.left, top = args.top, width = args.width, height = args.height;
    if (parent) {
        dpi_ = parent->dpi_;
        // Positions and sizes in WndArgs are design units, scaled to the parent's DPI.
        left = scale(left);
        top = scale(top);
        width = scale(width);
        height = scale(height);
        font_ = args.font ? *args.font : parent->font_;
        ownFont_ = args.font.has_value();
        // A child with its own font gets its own handle; otherwise the parent's handle object is
        // shared.
        fontHandle_ = ownFont_ ? std::make_shared<FontHandle>(font_, dpi_) : parent->fontHandle_;
        // Colour comes from args.background first, then the class default (e.g. colors::window for
        // lists), then the parent's colour.
        color_ = args.background ? *args.background : (defaultColor ? *defaultColor : parent->color_);
    } else {
        font_ = args.font ? *args.font : Font{};
        ownFont_ = true;
        fontHandle_ = std::make_shared<FontHandle>(font_, dpi_);
        color_ = args.background ? *args.background : (defaultColor ? *defaultColor : colors::btnFace);
    }
    // Set after the font handle is built; the text colour doesn't affect the GDI font.
    if (args.textColor) font_.color = *args.textColor;
    hint_ = args.hintText;

    if (parent) style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (!args.enabled) style |= WS_DISABLED;
    if (args.visible) style |= WS_VISIBLE;
    // For a child, the control id travels in the HMENU argument; a top-level window gets owner as
    // its owner.
    HWND hwnd = CreateWindowExW(exStyle, className, platform::widen(args.text).c_str(), style, left, top, width,
                                height, parent ? parent->hwnd_ : owner,
                                parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.controlId)) : nullptr,
                                instance(), nullptr);
    // On failure nothing is attached to the object.
    if (!hwnd) throw std::runtime_error("Error creating window");
    hwnd_ = hwnd;
    SetPropW(hwnd, kObjectProperty, this);
    SetWindowSubclass(hwnd, subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_->get()), FALSE);
    // Moving each new child to HWND_TOP puts it above its siblings.
    if (parent) {
        // Later controls lie on top of earlier ones, whatever the system's default.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Null for a null handle and for windows not created through Wnd.
Wnd* Wnd::fromHandle(HWND hwnd) {
    return hwnd ? static_cast<Wnd*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

// Walks parent_ to the top; null if the top window is not a Form.
Form* Wnd::form() const {
    const Wnd* w = this;
    while (w->parent_) w = w->parent_;
    return dynamic_cast<Form*>(const_cast<Wnd*>(w));
}

int Wnd::id() const { return hwnd_ ? GetDlgCtrlID(hwnd_) : 0; }

// A child's bounds are in its parent's client coordinates, a top-level window's in screen
// coordinates.
RECT Wnd::bounds() const {
    RECT r{};
    if (!hwnd_) return r;
    GetWindowRect(hwnd_, &r);
    if (parent_) MapWindowPoints(HWND_DESKTOP, parent_->hwnd_, reinterpret_cast<POINT*>(&r), 2);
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
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Wnd::clientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {r.right, r.bottom};
}

// The length can be more than what is copied; only the copied count is converted.
std::string Wnd::text() const {
    int n = GetWindowTextLengthW(hwnd_);
    std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(hwnd_, buffer.data(), n + 1);
    return platform::narrow(buffer.c_str(), n);
}

void Wnd::setText(const std::string& text) {
    SetWindowTextW(hwnd_, platform::widen(text).c_str());
}

bool Wnd::enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

// Does nothing when the state is unchanged, so there is no needless repaint.
void Wnd::setEnabled(bool enabled) {
    if (this->enabled() == enabled) return;
    EnableWindow(hwnd_, enabled);
    invalidate();
}

bool Wnd::visible() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

// SW_SHOWNA shows the window without activating it.
void Wnd::setVisible(bool visible) {
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

// IsWindowVisible also counts hidden parents, so a control on a hidden parent cannot take focus.
bool Wnd::canFocus() const {
    return hwnd_ && tabStop_ && IsWindowEnabled(hwnd_) && IsWindowVisible(hwnd_);
}

void Wnd::setFocus() { SetFocus(hwnd_); }

// A focused child, such as the spin box's buttons, counts as focus on this window.
bool Wnd::focused() const {
    HWND focus = GetFocus();
    return focus && (focus == hwnd_ || IsChild(hwnd_, focus));
}

// Marks the font as own, so later DPI changes rebuild it from font_ instead of taking the
// parent's.
void Wnd::setFont(const Font& font) {
    font_ = font;
    ownFont_ = true;
    fontHandle_ = std::make_shared<FontHandle>(font_, dpi_);
    fontChanged();
}

// Ignored without a window, for a DPI of 0 or below, or for the same DPI. A child without its own
// font takes parent_'s current handle, so parents must change first. A child's bounds are rescaled
// with MulDiv: left 10 at 96 to 144 dpi becomes 15. A top-level window is not moved.
void Wnd::changeDpi(int dpi) {
    const int oldDpi = dpi_;
    if (!hwnd_ || dpi <= 0 || dpi == oldDpi) return;
    dpi_ = dpi;
    fontHandle_ = ownFont_ || !parent_ ? std::make_shared<FontHandle>(font_, dpi_) : parent_->fontHandle_;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
    if (parent_) {
        RECT r = bounds();
        auto rescale = [&](LONG v) { return MulDiv(v, dpi, oldDpi); };
        setBounds(rescale(r.left), rescale(r.top), rescale(r.right - r.left), rescale(r.bottom - r.top));
    }
    dpiChanged(oldDpi);
    invalidate();
}

void Wnd::dpiChanged(int) {}

void Wnd::setFontColor(Color color) {
    if (font_.color == color) return;
    font_.color = color;
    invalidate();
}

HFONT Wnd::fontHandle() const { return fontHandle_ ? fontHandle_->get() : nullptr; }

// Dropping the brush makes brush() build one in the new colour.
void Wnd::setColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    brush_.reset();
    invalidate();
}

// The brush is built on first use and again whenever the colour no longer matches.
HBRUSH Wnd::brush() const {
    if (!brush_ || brush_->color() != color_) brush_ = std::make_shared<Brush>(color_);
    return brush_->get();
}

void Wnd::invalidate() const {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Wnd::fontChanged() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), TRUE);
    invalidate();
}

void Wnd::fillBackground(HDC dc, const RECT& rect) const { FillRect(dc, &rect, brush()); }

void Wnd::fillParentBackground(HDC dc, const RECT& rect) const {
    FillRect(dc, &rect, parent_ ? parent_->brush() : brush());
}

LRESULT Wnd::defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd_, msg, wParam, lParam);
}

// Windows of classes registered here answer WM_GETFONT with 0, so the object's font is given
// instead.
LRESULT Wnd::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETFONT) {
        // Our own window classes keep no font of their own: answer with ours.
        LRESULT font = defaultProc(msg, wParam, lParam);
        return font ? font : reinterpret_cast<LRESULT>(fontHandle());
    }
    return defaultProc(msg, wParam, lParam);
}

bool Wnd::reflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

// Only children that are Wnd objects take part. Their reflected() comes first, then the default
// colours for WM_CTLCOLOR*.
bool Wnd::reflectTo(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Wnd* target = fromHandle(child);
    if (!target) return false;
    if (target->reflected(msg, wParam, lParam, result)) return true;
    // The WM_CTLCOLOR* messages form one contiguous range.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        // Default colours: the control's font colour on its own colour.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, toColorRef(target->font_.color));
        SetBkColor(dc, toColorRef(target->color_));
        result = reinterpret_cast<LRESULT>(target->brush());
        return true;
    }
    return false;
}

LRESULT Wnd::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is the control's handle; it is 0 for menus, accelerators and the window's own
        // scroll bars, which fall through.
        if (lParam && reflectTo(reinterpret_cast<HWND>(lParam), msg, wParam, lParam, result)) return result;
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications from the window itself are not reflected.
        if (header && header->hwndFrom != hwnd_ && reflectTo(header->hwndFrom, msg, wParam, lParam, result))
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
        // Menu items are skipped because for them hwndItem is not a window.
        if (item->CtlType != ODT_MENU && reflectTo(item->hwndItem, msg, wParam, lParam, result)) return result;
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // WM_MEASUREITEM carries no window handle, so the control is found by its id.
        if (item->CtlType != ODT_MENU &&
            reflectTo(GetDlgItem(hwnd_, static_cast<int>(item->CtlID)), msg, wParam, lParam, result))
            return result;
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // previewKey may close this window; its WM_NCDESTROY then clears hwnd_, and returning 0
        // keeps wndProc from running without a window.
        if (Form* f = form()) f->previewKey(this, static_cast<WORD>(wParam));
        if (!hwnd_) return 0;  // the key closed this window
        break;
    default:
        break;
    }
    return wndProc(msg, wParam, lParam);
}

LRESULT CALLBACK Wnd::subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<Wnd*>(refData);
    // Default processing runs first; the object is detached afterwards, and only if it still
    // belongs to this window.
    if (msg == WM_NCDESTROY) {
        LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        if (self->hwnd_ == hwnd) self->detach();
        return result;
    }
    try {
        return self->dispatch(msg, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's code.
        std::exception_ptr error = std::current_exception();
        // Rethrowing inside runEvent reports the error the same way as event errors; default
        // processing then gives the system an answer.
        runEvent([&] { std::rethrow_exception(error); });
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
}

// Erasing is skipped (return 1) because paint() covers the whole client area; WM_PRINTCLIENT
// paints into the DC it brings.
LRESULT PaintedWnd::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(handle(), &ps);
        paint(dc);
        EndPaint(handle(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return Wnd::wndProc(msg, wParam, lParam);
    }
}

}  // namespace ui
