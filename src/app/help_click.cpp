// Opening the help window from the main window.
#include "app/main_form.h"
#include "help/help_form.h"

#include <stdexcept>

// "Помощь": the help window is shown, or brought to the front when it already
// is; it is not modal. Its place and scroll position are those it was left with.
void TForm1::Pan_HelpClick(ui::Component*) {
    if (!Form2) throw std::logic_error("No help window");
    Form2->show();
    Form2->bringToFront();
}
