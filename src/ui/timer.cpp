/*
 * Runs a system timer on the thread's shared message window through slot_, whose callback turns
 * WM_TIMER into tick() via runEvent. enabled_ and interval_ hold the wanted state and running_
 * whether the system timer is set; update() matches them, killing first so every change starts a
 * fresh period.
 */
#include "ui/timer.h"

#include "platform/services.h"

#include <stdexcept>

namespace ui {

// enabled_ starts false so that setEnabled(true) passes its equality check and starts the timer.
Timer::Timer(UINT interval, bool enabled)
    : interval_(interval), enabled_(false),
      slot_([this](UINT msg, WPARAM wParam, LPARAM lParam) { return received(msg, wParam, lParam); }) {
    if (enabled) setEnabled(true);
}

Timer::~Timer() {
    if (running_) platform::services().killTimer(handle(), timerId());
}

void Timer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    update();
}

void Timer::setInterval(UINT milliseconds) {
    if (interval_ == milliseconds) return;
    interval_ = milliseconds;
    update();
}

void Timer::update() {
    if (running_) {
        platform::services().killTimer(handle(), timerId());
        running_ = false;
    }
    // An interval of 0 leaves the timer stopped while still counting as enabled.
    if (enabled_ && interval_ > 0) {
        if (!platform::services().setTimer(handle(), timerId(), interval_))
            throw std::runtime_error("Not enough timers available");
        running_ = true;
    }
}

void Timer::tick() {
    if (onTimer) onTimer(this);
}

LRESULT Timer::received(UINT msg, WPARAM, LPARAM) {
    if (msg == WM_TIMER) runEvent([this] { tick(); });
    return 0;
}

}  // namespace ui
