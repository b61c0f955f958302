// Opening the help window from the main window.
#include "app/main_form.h"
#include "help/help_form.h"

namespace app {

// "Помощь": the help window is shown, or brought to the front when it already
// is; it is not modal. Its place and scroll position are those it was left with.
void TForm1::Pan_HelpClick(ui::Component*) {
    help::TForm2& window = helpWindow();
    window.show();
    window.bringToFront();
}

// The help window is built, hidden, the first time it is asked for rather than
// at start: the main window shows sooner. It then lives as long as this window.
help::TForm2& TForm1::helpWindow() {
    if (!help::Form2) {
        builtHelp_ = std::make_unique<help::TForm2>();
        help::Form2 = builtHelp_.get();
    }
    return *help::Form2;
}

}  // namespace app
