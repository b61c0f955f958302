// Opening the help window from the main window.
#include "app/main_form.h"
#include "help/help_form.h"

// "Помощь": the help window is shown, or brought to the front when it already
// is; it is not modal. Its place and scroll position are those it was left with.
void TForm1::Pan_HelpClick(ui::Component*) {
    TForm2& help = helpWindow();
    help.show();
    help.bringToFront();
}

// The help window is built, hidden, the first time it is asked for rather than
// at start: the main window shows sooner. It then lives as long as this window.
TForm2& TForm1::helpWindow() {
    if (!Form2) {
        builtHelp_ = std::make_unique<TForm2>();
        Form2 = builtHelp_.get();
    }
    return *Form2;
}
