// "Поместить картинку на Рабочий стол": the selected picture becomes the wallpaper
// (with "Разные картинки на мониторах" checked, of the monitor showing the window).
#include "app/main_form.h"

namespace app {

// The list's selection is what the button puts on the desktop, also where the
// program moved it without a list event.
void TForm1::Pan_ChangClick(ui::Component*) {
    listShown();
    perform(Command::Apply);
}

}  // namespace app
