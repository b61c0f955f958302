// Hiding the main window and bringing it back from the tray.
//
// The taskbar button follows the forms by itself: each showing or hiding of a
// form makes the application decide again (ui::Application::updateTaskbarButton),
// so it stays while the help window is open and goes with the last visible form.
#include "app/main_form.h"

namespace app {

// "Скрыть": the window is hidden, not closed; its controls and timers live on.
void TForm1::Pan_HideClick(ui::Component*) { hide(); }

// "Восстановить" and the double-click on the tray icon. The first showing ever
// centres the window (ui::Form does that); later ones keep its place.
void TForm1::N_ShowClick(ui::Component*) { perform(Command::Show); }

}  // namespace app
