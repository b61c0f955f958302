// Hiding the program's windows and bringing them back from the tray.
//
// The taskbar button follows the forms by itself: each showing or hiding of a
// form makes the application decide again (ui::Application::updateTaskbarButton),
// so it stays while the help window is open and goes with the last visible form.
#include "app/main_form.h"
#include "help/help_form.h"

namespace app {

// "Скрыть": the program leaves the screen and the taskbar for the tray: the
// window and the help window, if open, are hidden, not closed; the controls
// and timers live on.
void TForm1::Pan_HideClick(ui::Component*) {
    helpHiddenWithWindow_ = help::Form2 && help::Form2->visible();
    if (helpHiddenWithWindow_) help::Form2->hide();
    hide();
}

// "Восстановить" and the double-click on the tray icon: the windows "Скрыть"
// hid come back. The first showing ever centres the window (ui::Form does
// that); later ones keep its place.
void TForm1::N_ShowClick(ui::Component*) { perform(Command::Show); }

}  // namespace app
