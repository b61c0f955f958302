// The next or a random picture of the file list, from the tray menu, from the
// rotation timer Timer2 and once at start. Timer2 itself is started, stopped
// and re-timed by the start-up routine alone.
#include "app/main_form.h"

#include "pictures/core/rotation.h"
#include "platform/services.h"

void TForm1::N_ChangeClick(ui::Component*) {
    const int count = FLBox.count();
    if (count == 0) return;
    const int index = CB_Random.checked()
                          ? pictures::randomIndex(platform::services().millisecondsSinceMidnightUtc(), count)
                          : pictures::nextIndex(FLBox.itemIndex(), count);
    // Selecting by program raises no list event: the preview is refreshed here.
    // A preview that fails stops the change before the wallpaper is touched;
    // the selection stays on the new entry either way.
    FLBox.setItemIndex(index);
    FLBoxChange(this);
    Pan_ChangClick(this);
}

void TForm1::Timer2Timer(ui::Component*) { N_ChangeClick(this); }
