/*
 * Wraps the common status bar control, keeping the panels in panels_ so that panelText reads them
 * back without asking the control. create stores the panels, then sends the part edges and each
 * panel's text and border. applyParts and applyPanel are the only code that pushes panels_ to the
 * control, so each change to panels_ is followed by one of them.
 */
#include "ui/status_bar.h"

#include "platform/text.h"

#include <commctrl.h>

namespace ui {

void StatusBar::create(Wnd& parent, const WndArgs& args, std::vector<StatusPanel> panels) {
    createWindow(&parent, nullptr, STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, args);
    panels_ = std::move(panels);
    applyParts();
    for (int i = 0; i < panelCount(); ++i) applyPanel(i);
}

void StatusBar::applyParts() {
    std::vector<int> edges;
    int right = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        right += panels_[i].width;
        // The edges are running sums of the 96-dpi widths, scaled: widths 100, 50, 80 give
        // scale(100), scale(150), -1, so the last width is never used.
        edges.push_back(i + 1 == panels_.size() ? -1 : scale(right));
    }
    SendMessageW(handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

// The edges are in pixels, so a new dpi needs them recomputed from the unscaled widths.
void StatusBar::dpiChanged(int) { applyParts(); }

void StatusBar::setPanelText(int index, const std::string& text) {
    // at() throws for a bad index before anything is changed.
    panels_.at(static_cast<size_t>(index)).text = text;
    applyPanel(index);
}

void StatusBar::applyPanel(int index) {
    const StatusPanel& p = panel(index);
    WPARAM flags = static_cast<WPARAM>(index);
    if (p.bevel == BevelCut::None) flags |= SBT_NOBORDERS;
    if (p.bevel == BevelCut::Raised) flags |= SBT_POPOUT;
    std::wstring text = platform::widen(p.text);
    SendMessageW(handle(), SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<int> StatusBar::panelEdges() const {
    // Asked with a count of 0, the control returns how many parts it has.
    int n = static_cast<int>(SendMessageW(handle(), SB_GETPARTS, 0, 0));
    std::vector<int> edges(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) SendMessageW(handle(), SB_GETPARTS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}

}  // namespace ui
