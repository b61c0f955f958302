// A static text used as a link: centred, its own (underlined, coloured) font,
// the hand cursor, a tooltip showing its hint (CR LF breaks lines), and onClick
// on a left click released over it.
#pragma once

#include "platform/handles.h"
#include "ui/wnd.h"

namespace ui {

class StaticLink : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args);

    void setHint(const std::string& hint) override;
    HWND tooltip() const { return tooltip_.get(); }

    // Raises onClick directly; exceptions reach the caller.
    void click();

    NotifyEvent onClick;

    // A link to a screen reader, whose default action is the click.
    long accessibleRole() const override;
    long accessibleState() const override;
    std::string accessibleAction() const override;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void doAccessibleAction() override;
    int contrastTextColor() const override;

private:
    void updateTooltip();

    platform::Window tooltip_;
    bool pressed_ = false;
};

}  // namespace ui
