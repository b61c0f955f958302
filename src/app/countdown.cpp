// The exit countdown: CB_Close with the seconds field RxSpin_Sec, the label
// Lab_Close, the button Pan_Cancel and the one-second timer Timer1.
//
// idle:     Timer1 off; Lab_Close disabled; Pan_Cancel disabled, grey font.
// counting: Timer1 on (1000 ms); CB_Close, RxSpin_Sec, Lab_Sec disabled;
//           Lab_Close enabled with the seconds left; Pan_Cancel enabled, purple.
#include "app/main_form.h"

#include "countdown/core/exit_message.h"

#include <exception>

namespace app {

namespace {

constexpr UINT kTickMilliseconds = 1000;

}  // namespace

void TForm1::CB_CloseClick(ui::Component*) { RxSpin_Sec.setEnabled(CB_Close.checked()); }

// Follows the field's text as it is typed: an unfinished number reads as 5.
void TForm1::RxSpin_SecChange(ui::Component*) { Lab_Close.setText(countdown::exitMessage(RxSpin_Sec.value())); }

// Called by the start-up routine, after it set SecLeft, when CB_Close is checked.
// The label keeps its text until the first tick.
void TForm1::armExitCountdown() {
    // A fresh period even if the timer was still running.
    Timer1.setEnabled(false);
    Timer1.setInterval(kTickMilliseconds);
    Timer1.setEnabled(true);  // "Not enough timers available" leaves the controls idle
    CB_Close.setEnabled(false);
    RxSpin_Sec.setEnabled(false);
    Lab_Sec.setEnabled(false);
    Lab_Close.setEnabled(true);
    Pan_Cancel.setEnabled(true);
    Pan_Cancel.setFontColor(ui::colors::purple);
}

void TForm1::Timer1Timer(ui::Component*) {
    SecLeft -= 1;
    if (SecLeft > 0) {
        Lab_Close.setText(countdown::exitMessage(SecLeft));
        return;
    }
    // The end: the same close as "Закрыть", which saves and ends the program.
    // When the save fails the close is abandoned and the program stays; the
    // countdown then stops as if cancelled, so that no further tick tries again
    // while the error message is open, and the error goes on to the user.
    try {
        close();
    } catch (...) {
        Pan_CancelClick(this);
        throw;
    }
}

void TForm1::Pan_CancelClick(ui::Component*) {
    Timer1.setEnabled(false);
    CB_Close.setEnabled(true);
    RxSpin_Sec.setEnabled(true);
    Lab_Sec.setEnabled(true);
    showCountdownIdle();
}

void TForm1::showCountdownIdle() {
    Lab_Close.setEnabled(false);
    Lab_Close.setText(countdown::exitMessage(RxSpin_Sec.value()));
    Pan_Cancel.setEnabled(false);
    Pan_Cancel.setFontColor(ui::colors::gray);
}

}  // namespace app
