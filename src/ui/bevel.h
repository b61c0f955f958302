// A sunken box frame. The window is cut down to its one-pixel frame, so it never
// covers the controls placed inside it, nor takes their clicks.
#pragma once

#include "ui/wnd.h"

namespace ui {

class Bevel : public PaintedWnd {
public:
    void create(Wnd& parent, const WndArgs& args, BevelCut cut = BevelCut::Lowered);
    BevelCut cut() const { return cut_; }

    // A grouping to a screen reader: it frames the controls of one group.
    long accessibleRole() const override;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint(HDC dc) override;

private:
    void shapeToFrame();

    BevelCut cut_ = BevelCut::Lowered;
    // The frame the window's region was last cut to.
    SIZE shapedSize_{};
    int shapedEdge_ = 0;
};

}  // namespace ui
