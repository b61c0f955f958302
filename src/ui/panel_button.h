// A flat panel used as a push button: button-face, a one-pixel raised border,
// the caption centred in its font colour whether enabled or not.
//
// Mouse: any button going down raises onMouseDown, coming up onMouseUp (the
// form's handlers sink and raise the border). A left press captures the mouse;
// its release over the panel raises onClick (before onMouseUp), a release off
// it does nothing. The second press of a double-click raises onMouseDown and
// onMouseUp but no second onClick. A disabled panel takes no mouse events.
// Its access key (ui/clickable.h) clicks it without the mouse.
#pragma once

#include "ui/clickable.h"

namespace ui {

class PanelButton : public Clickable {
public:
    void create(Wnd& parent, const WndArgs& args);

    BevelCut bevelOuter() const { return outer_; }
    void setBevelOuter(BevelCut cut);

    MouseEvent onMouseDown;
    MouseEvent onMouseUp;

    // A push button to a screen reader, pressed while sunk; its default action
    // is the click.
    long accessibleRole() const override;
    long accessibleState() const override;
    std::string accessibleAction() const override;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void buttonDown(MouseButton button, WPARAM wParam, LPARAM lParam, bool secondOfDouble);
    void buttonUp(MouseButton button, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) override;

    BevelCut outer_ = BevelCut::Raised;
    unsigned buttonsDown_ = 0;  // bit per MouseButton
    bool releasing_ = false;
};

}  // namespace ui
