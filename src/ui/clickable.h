// What the controls the user clicks share (the panel buttons, the links): the
// click and its event, a left press that clicks when released over the control,
// an access key, and the click as the default action for a screen reader.
//
// The access key is a letter of the caption: Alt with that letter clicks the
// control (Form finds it; see Wnd::pressAccessKey), and the caption shows the
// letter underlined while the window shows keyboard cues (WM_QUERYUISTATE:
// from the first Alt on, or always when the user asked Windows for them).
#pragma once

#include "ui/wnd.h"

namespace ui {

class Clickable : public PaintedWnd {
public:
    // Raises onClick directly; exceptions reach the caller.
    void click();

    NotifyEvent onClick;

    // The letter (UTF-8, one character of the caption) that Alt presses; empty: none.
    void setAccessKey(const std::string& letter);
    const std::wstring& accessKey() const { return accessKey_; }
    bool pressAccessKey(wchar_t key) override;

    // "Alt+" and the letter, for a screen reader.
    std::string accessibleShortcut() const override;

protected:
    void doAccessibleAction() override { click(); }
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // A left press: the release clicks unless this is the second press of a double-click.
    void armClick(bool secondOfDouble) { clickArmed_ = !secondOfDouble; }
    void disarmClick() { clickArmed_ = false; }
    // A left release at x, y (client coordinates): whether it clicks (a press
    // armed it and the point lies on the control). Disarms.
    bool releaseClicks(int x, int y);

    // Draws the caption into rect in the control's font and text colour, the
    // access key underlined while keyboard cues are shown.
    void drawCaption(HDC dc, RECT rect, UINT format) const;

private:
    std::wstring accessKey_;
    bool clickArmed_ = false;
};

}  // namespace ui
