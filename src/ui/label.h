// A static text drawn by ourselves: alignment both ways, optional transparency,
// its own font and colour, and the engraved grey look when disabled.
#pragma once

#include "ui/wnd.h"

namespace ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public PaintedWnd {
public:
    void create(Wnd& parent, const WndArgs& args);

    void setAlignment(HAlign horizontal, VAlign vertical);
    // A transparent label shows what lies under it instead of its own colour.
    void setTransparent(bool transparent);

    void setText(const std::string& text) override;

    // Static text to a screen reader.
    long accessibleRole() const override;
    long accessibleState() const override;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc) override;

    HAlign align_ = HAlign::Left;
    VAlign layout_ = VAlign::Top;
    bool transparent_ = false;
};

}  // namespace ui
