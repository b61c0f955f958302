// "Поместить картинку на Рабочий стол": the selected picture becomes the wallpaper.
#include "app/main_form.h"

#include "pictures/wallpaper.h"

void TForm1::Pan_ChangClick(ui::Component*) { pictures::applyWallpaper(FLBox.selectedPath()); }
