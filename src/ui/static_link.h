// A text used as a link, drawn as a static text is (centred, broken at words,
// on its own colour) in its own (underlined, coloured) font, with the hand
// cursor, a tooltip showing its hint (CR LF breaks lines), onClick on a left
// click released over it, and an access key (ui/clickable.h).
#pragma once

#include "platform/handles.h"
#include "ui/clickable.h"

namespace ui {

class StaticLink : public Clickable {
public:
    void create(Wnd& parent, const WndArgs& args);

    void setHint(const std::string& hint) override;
    // The tooltip window, made on first use.
    HWND tooltip() const;

    // A link to a screen reader, whose default action is the click.
    long accessibleRole() const override;
    long accessibleState() const override;
    std::string accessibleAction() const override;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int contrastTextColor() const override;

private:
    void paint(HDC dc) override;
    void updateTooltip();

    mutable platform::Window tooltip_;
};

}  // namespace ui
