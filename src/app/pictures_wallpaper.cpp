// "Поместить картинку на Рабочий стол": the selected picture becomes the wallpaper
// (with "Разные картинки на мониторах" checked, of the monitor showing the window).
#include "app/main_form.h"

namespace app {

void TForm1::Pan_ChangClick(ui::Component*) { perform(Command::Apply); }

}  // namespace app
