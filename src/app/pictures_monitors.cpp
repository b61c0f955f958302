// "Разные картинки на мониторах": every monitor a picture of its own. The
// item is shown while the shell's wallpaper object lists several attached
// monitors; the changer makes the object for each change and releases it after.
#include "app/main_form.h"

#include "pictures/monitor_wallpaper.h"

namespace app {

void TForm1::N_MonitorsClick(ui::Component*) { N_Monitors.checked = !N_Monitors.checked; }

void TForm1::FormDisplayChange(ui::Component*) {
    N_Monitors.visible = pictures::severalMonitors();
    updateTrayItems();  // "Расширение" with them
}

}  // namespace app
