// The next or a random picture of the file list (the changer chooses), from
// the tray menu, from the rotation timer Timer2 and once at start; the
// previous one from the tray menu. Timer2 itself is started, stopped and
// re-timed by the start-up routine alone.
#include "app/main_form.h"

#include "pictures/core/exclusions.h"
#include "platform/services.h"
#include "settings/ini_file.h"
#include "ui/event.h"

#include <optional>
#include <string>
#include <utility>

namespace app {

void TForm1::N_ChangeClick(ui::Component*) { perform(Command::Next); }

// "Предыдущая картинка".
void TForm1::N_PreviousClick(ui::Component*) { perform(Command::Previous); }

// "Больше не показывать эту картинку".
void TForm1::N_NeverClick(ui::Component*) { perform(Command::Never); }

// "Вернуть скрытые картинки (N)".
void TForm1::N_RestoreClick(ui::Component*) {
    changer.exclusions.clear();
    saveExclusions();
    updateTrayItems();
}

void TForm1::saveExclusions() {
    // The section goes with its last line; a file that never had one is not rewritten.
    IniFile->writeSections({}, {{pictures::kExcludedSection, changer.exclusions.paths()}});
}

void TForm1::Timer2Timer(ui::Component*) {
    // The screen is taken: the change waits for it (app/pictures_quiet.cpp).
    if (!quiet_.timerDue(platform::services().userNotificationState())) {
        Timer3.setEnabled(true);
        return;
    }
    timedChange();
}


void TForm1::timedChange() {
    // Nobody asked for this change now: a picture that cannot be shown is
    // passed over and named in one message (perform).
    std::optional<std::string> failure = ui::catchEvent([this] { perform(Command::Next, std::string(), true); });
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
