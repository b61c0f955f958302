// A top-level window: fixed single border, system menu and minimise box only,
// button-face background, key preview, and a tab order of its own.
#pragma once

#include "ui/wnd.h"

#include <vector>

namespace ui {

class Form;

// The application object that owns the forms: it carries the taskbar button
// and ends the program. Installed by the application (ui/application.h).
class FormHost {
public:
    virtual ~FormHost() = default;
    virtual HWND ownerWindow() const = 0;
    // The icons of every form's caption and taskbar entry (none: the system's).
    virtual HICON formIcon(bool small) const {
        (void)small;
        return nullptr;
    }
    virtual void formCreated(Form& form) = 0;
    virtual void formDestroyed(Form& form) = 0;
    // The form was shown or hidden (by the program, not by minimising).
    virtual void formVisibilityChanged(Form& form) = 0;
    virtual bool isMainForm(const Form& form) const = 0;
    virtual void terminate() = 0;
    virtual void minimize() = 0;
};

FormHost* formHost();
void setFormHost(FormHost* host);

struct FormArgs {
    int clientWidth = 0;  // at 96 dpi, like every size of the form
    int clientHeight = 0;
    std::string caption;
    Font font;
    Color color = colors::btnFace;
    bool keyPreview = false;
};

class Form : public Wnd {
public:
    Form() = default;
    ~Form() override;

    void create(const FormArgs& args);

    // Visible here is the program's intent: a form hidden because the
    // application is minimised still counts as visible.
    bool visible() const override { return visible_; }
    void setVisible(bool visible) override;
    // Brings the form to the top of the window order.
    void bringToFront();

    // The close operation: onClose may change the action (it starts as Hide);
    // the main form then ends the application, another form hides.
    // Exceptions from onClose reach the caller.
    void close();

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }

    // The controls in tab order. Tab and Shift+Tab visit those of them that can
    // take the focus (see Wnd::canFocus); the stacking order plays no part.
    void setTabOrder(std::vector<Wnd*> order) { tabOrder_ = std::move(order); }
    const std::vector<Wnd*>& tabOrder() const { return tabOrder_; }
    // Moves the focus to the next (or previous) focusable control after the
    // focused one. False when there is none.
    bool selectNext(bool forward = true);
    Wnd* firstFocusable() const;

    // Alt + key: the first of the form's controls whose access key it is and
    // that is enabled and visible takes it. False when none did.
    bool pressAccessKey(wchar_t key) override;
    // Whether the controls show their access keys (keyboard cues): when the
    // user asked Windows for them always, else from the first Alt pressed in
    // the form on. The form answers WM_QUERYUISTATE with it.
    bool showsAccessKeys() const { return !(uiState_ & UISF_HIDEACCEL); }

    // The form whose window is hwnd or one of its descendants, or null.
    static Form* fromWindow(HWND hwnd);

    // Lays the form and all its controls out for another DPI (WM_DPICHANGED):
    // the client area keeps its designed size in pixels of that DPI, the
    // top-left corner goes to left, top.
    void applyDpi(int dpi, int left, int top);

    KeyEvent onKeyDown;
    CloseEvent onClose;
    // The form has been laid out for a new DPI.
    NotifyEvent onDpiChanged;
    // The display settings changed (WM_DISPLAYCHANGE): a monitor came or went,
    // or one changed its resolution or rotation.
    NotifyEvent onDisplayChange;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Runs onKeyDown for the form's own keys, and for its controls' keys when
    // key preview is on.
    void previewKey(Wnd* target, WORD key) override;

private:
    void centreOnScreen();
    void sizeFrameForClient();
    void restoreFocus();
    // The system's colours or settings changed: high contrast is read again,
    // and the form and its controls are drawn anew when their colours change.
    void followSystemColours(bool coloursChanged);

    bool visible_ = false;
    bool shownOnce_ = false;
    bool keyPreview_ = false;
    std::vector<Wnd*> tabOrder_;
    HWND lastFocus_ = nullptr;
    SIZE designClient_{};
    bool drawnInContrast_ = false;  // the high-contrast state the form was last drawn in
    WORD uiState_ = 0;              // UISF_* bits of the keyboard cues hidden
};

}  // namespace ui
