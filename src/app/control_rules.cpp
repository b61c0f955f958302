// The rules of the main window's own controls: the periodic change against
// the timed exit, the press look of the panel buttons, and the author link.
#include "app/main_form.h"

#include "help/help_form.h"

namespace app {

// The periodic change and the timed exit exclude each other; the periodic change wins.
void TForm1::CB_ChangeTimeClick(ui::Component*) {
    if (CB_ChangeTime.checked()) {
        RxSpin_Min.setEnabled(true);
        CB_Close.setChecked(false);  // raises CB_CloseClick when it was checked
        CB_Close.setEnabled(false);
        Lab_Sec.setEnabled(false);
    } else {
        RxSpin_Min.setEnabled(false);
        CB_Close.setEnabled(true);
        Lab_Sec.setEnabled(true);
    }
}

// The press look shared by the seven panel buttons.
void TForm1::Pan_SaveMouseDown(ui::Component* sender, ui::MouseButton, UINT, int, int) {
    if (auto* panel = dynamic_cast<ui::PanelButton*>(sender)) panel->setBevelOuter(ui::BevelCut::Lowered);
}

void TForm1::Pan_SaveMouseUp(ui::Component* sender, ui::MouseButton, UINT, int, int) {
    if (auto* panel = dynamic_cast<ui::PanelButton*>(sender)) panel->setBevelOuter(ui::BevelCut::Raised);
}

void TForm1::SText_PostClick(ui::Component*) { help::mailAuthor(handle()); }

}  // namespace app
