// The common status bar, placed like any other control (not docked, no size
// grip), drawn in the font it is given. Panels have their own widths; the last
// one runs on to the end of the bar.
#pragma once

#include "ui/wnd.h"

#include <vector>

namespace ui {

struct StatusPanel {
    int width = 0;  // at 96 dpi
    BevelCut bevel = BevelCut::Lowered;  // Lowered: sunken border; None: no border
    std::string text;
};

class StatusBar : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args, std::vector<StatusPanel> panels);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    const StatusPanel& panel(int index) const { return panels_.at(static_cast<size_t>(index)); }
    std::string panelText(int index) const { return panel(index).text; }
    void setPanelText(int index, const std::string& text);
    // Right edges of the panels as the bar has them, the last one -1 (to the end).
    std::vector<int> panelEdges() const;

protected:
    void dpiChanged(int oldDpi) override;

private:
    void applyPanel(int index);
    void applyParts();

    std::vector<StatusPanel> panels_;
};

}  // namespace ui
