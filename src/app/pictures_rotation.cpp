// The next or a random picture of the file list, from the tray menu, from the
// rotation timer Timer2 and once at start. Timer2 itself is started, stopped
// and re-timed by the start-up routine alone.
#include "app/main_form.h"

#include "pictures/core/rotation.h"
#include "platform/services.h"
#include "ui/event.h"

#include <optional>
#include <string>
#include <utility>

namespace app {

void TForm1::N_ChangeClick(ui::Component*) {
    const int count = FLBox.count();
    if (count == 0) return;
    if (N_Monitors.checked && changeOnEveryMonitor()) return;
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

void TForm1::Timer2Timer(ui::Component*) {
    std::optional<std::string> failure = ui::catchEvent([this] { N_ChangeClick(this); });
    if (!failure) return;
    if (rotationErrorOpen) {
        latestRotationError = std::move(failure);
        return;
    }
    rotationErrorOpen = true;
    while (failure) {
        ui::reportError(*failure);
        failure = std::exchange(latestRotationError, std::nullopt);
    }
    rotationErrorOpen = false;
}

}  // namespace app
