// "Не менять во время игр и презентаций": a timed change that falls while a
// full-screen program or a presentation has the screen (as Windows tells it,
// the states in which it holds back its own notifications) waits; Timer3
// looks again every 5 seconds and the change comes once the screen is free.
// What the user asks for is never held back; nothing here takes the focus.
#include "app/main_form.h"

#include "platform/services.h"

namespace app {

void TForm1::N_QuietClick(ui::Component*) {
    N_Quiet.checked = !N_Quiet.checked;
    // Turned off while a change waits: it comes at the next look.
    quiet_.setEnabled(N_Quiet.checked);
}

void TForm1::Timer3Timer(ui::Component*) {
    if (quiet_.retry(platform::services().userNotificationState())) {
        Timer3.setEnabled(false);
        timedChange();
    } else if (!quiet_.waiting()) {
        Timer3.setEnabled(false);
    }
}

}  // namespace app
