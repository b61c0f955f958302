// The base of every window of the toolkit: a C++ object that owns one HWND.
//
// The window is bound to its object as every window of the toolkit is
// (BoundWindow), so every message reaches the object's wndProc(). A parent hands the
// notifications of its children (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*,
// WM_DRAWITEM, WM_MEASUREITEM, WM_HSCROLL, WM_VSCROLL) back to the child object
// through reflected(). Keys going down in any window are shown first to the
// top-level window it lies on (previewKey()).
#pragma once

#include "ui/accessible.h"
#include "ui/bound_window.h"
#include "ui/dpi.h"
#include "ui/event.h"
#include "ui/graphics.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace ui {

// Where and how a control is made, in the client pixels of its parent at 96 dpi
// (scaled to the parent's DPI when the control is made):
//   ui::at(8, 8, 128, 19).caption("Текст").fontColor(ui::colors::navy).id(IDC_X)
struct WndArgs {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string text;
    std::optional<Font> font;         // none: the parent's font
    std::optional<Color> textColor;   // the font's colour, over whichever font is used
    std::optional<Color> background;  // none: the control's default (mostly the parent's colour)
    bool enabled = true;
    bool visible = true;
    int controlId = 0;
    std::string hintText;

    WndArgs& caption(std::string value) { text = std::move(value); return *this; }
    WndArgs& withFont(Font value) { font = std::move(value); return *this; }
    WndArgs& fontColor(Color value) { textColor = value; return *this; }
    WndArgs& color(Color value) { background = value; return *this; }
    WndArgs& disabled(bool value = true) { enabled = !value; return *this; }
    WndArgs& hidden(bool value = true) { visible = !value; return *this; }
    WndArgs& id(int value) { controlId = value; return *this; }
    WndArgs& hint(std::string value) { hintText = std::move(value); return *this; }
};

inline WndArgs at(int left, int top, int width, int height) {
    WndArgs args;
    args.left = left;
    args.top = top;
    args.width = width;
    args.height = height;
    return args;
}

class Wnd : public Component, public BoundWindow, public AccessibleControl {
public:
    Wnd() = default;
    ~Wnd() override;

    Wnd* parent() const { return parent_; }
    // The top-level window this window lies on (itself for a top-level window).
    Wnd* topLevel() const;
    int id() const;

    // The DPI this window is laid out for, and a length designed at 96 dpi in
    // pixels at that DPI.
    int dpi() const { return dpi_; }
    int scale(int designPixels) const { return scaled(designPixels, dpi_); }
    // Lays the window out again for another DPI: a control goes to its designed
    // place and size scaled to that DPI (never rescaled from where it is, so no
    // rounding piles up), its font is made anew; then dpiChanged() for what
    // else it sizes.
    void changeDpi(int dpi);
    // The place and size the control was designed with, at 96 dpi.
    const RECT& designBounds() const { return design_; }

    // In device pixels of the parent's client area (screen coordinates for a
    // top-level window).
    RECT bounds() const;
    int left() const { return bounds().left; }
    int top() const { return bounds().top; }
    int width() const;
    int height() const;
    void setBounds(int left, int top, int width, int height);
    SIZE clientSize() const;

    std::string text() const;
    virtual void setText(const std::string& text);

    bool enabled() const;
    virtual void setEnabled(bool enabled);
    virtual bool visible() const;
    virtual void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Whether the tab key may stop here; canFocus() adds enabled and visible.
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool tabStop) { tabStop_ = tabStop; }
    bool canFocus() const;
    void setFocus();
    bool focused() const;

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    void setFontColor(Color color);
    HFONT fontHandle() const;
    Color color() const { return color_; }
    // The brush and text colour the control draws with: its own colours, or
    // while a high-contrast scheme is on (ui/contrast.h) the system's
    // pair for the surface it stands for and its state.
    HBRUSH brush() const;
    COLORREF textColor() const;

    const std::string& hint() const { return hint_; }
    virtual void setHint(const std::string& hint) { hint_ = hint; }

    void invalidate() const;

    // What a screen reader is told of the control (ui/accessible.h): the name
    // given here; else, for a control with a role of its own, its text, and for
    // one of the system's role its hint (a list is named by what it asks for),
    // or the system's name when it has none. Focusable: a tab stop.
    void setAccessibleName(const std::string& name);
    std::string accessibleName() const override;
    bool accessibleFocusable() const override { return tabStop_; }

    // Alt + key (a character of WM_SYSCHAR) pressed on the control's window:
    // true when it is the control's access key and the control took it.
    virtual bool pressAccessKey(wchar_t key);

    // The object of a window made by this toolkit, or null.
    static Wnd* fromHandle(HWND hwnd);

protected:
    // Makes the window. parent null: a top-level window owned by owner.
    // defaultColor applies when args name no colour and there is no parent.
    void createWindow(Wnd* parent, HWND owner, const wchar_t* className, DWORD style, DWORD exStyle,
                      const WndArgs& args, std::optional<Color> defaultColor = std::nullopt);

    virtual LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // A notification of this control that its parent received. Return true when
    // handled, with the parent's answer in result.
    virtual bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual void fontChanged();
    // A key went down in target, this window or one lying on it, before target
    // handles it. Called on the top-level window; by default it does nothing.
    virtual void previewKey(Wnd* target, WORD key);
    // The default action a screen reader asked for, run from the message loop
    // through runEvent() while the control is enabled.
    virtual void doAccessibleAction() {}
    // While high contrast is on: the system colour (COLOR_*) of the text, by
    // default the text colour of the surface, grey when disabled.
    virtual int contrastTextColor() const;
    // ... and of the background: the window colour for text areas and
    // whatever has a colour of its own, the button face for the rest.
    int contrastBackColor() const;
    // After changeDpi(): sizes of the control's own (item heights, parts) follow.
    virtual void dpiChanged(int oldDpi);
    // A top-level window is laid out for this DPI (set before createWindow()).
    void setDpi(int dpi) { dpi_ = dpi; }
    // How a new control is stacked among the ones made before it on this
    // window: by default on top of them (a window built bottom first); with
    // madeTopFirst, under them, where the system puts a new child window, so
    // that a window built top first needs no restacking.
    void setChildrenMadeTopFirst(bool madeTopFirst) { childrenMadeTopFirst_ = madeTopFirst; }

    // Fills rect (client coordinates) with this window's colour, or with the
    // parent's colour for a control that shows its parent through.
    void fillBackground(HDC dc, const RECT& rect) const;
    void fillParentBackground(HDC dc, const RECT& rect) const;

private:
    // Reflection and key preview, then wndProc().
    LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam) final;
    static bool reflectTo(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    Wnd* parent_ = nullptr;
    Font font_;
    std::shared_ptr<FontHandle> fontHandle_;
    bool ownFont_ = false;  // false: the parent's font handle is shared
    int dpi_ = kDesignDpi;
    RECT design_{};  // left, top, right, bottom at 96 dpi
    Color color_ = colors::btnFace;
    mutable std::shared_ptr<Brush> brush_;
    std::string hint_;
    std::string accessibleName_;
    bool tabStop_ = false;
    bool childrenMadeTopFirst_ = false;
};

// A control that draws its whole client area itself: no background erasing,
// and WM_PAINT and WM_PRINTCLIENT both come to paint().
class PaintedWnd : public Wnd {
protected:
    virtual void paint(HDC dc) = 0;
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace ui
