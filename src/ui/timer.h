// A periodic timer on a hidden message window of its own, through
// platform::services().setTimer/killTimer.
//
// Enabling after a stop starts a fresh period; enabling while enabled changes
// nothing; a new interval while enabled starts a fresh period. When the system
// has no timer to give, setEnabled(true) throws std::runtime_error("Not enough
// timers available"); the timer then counts as enabled but never ticks. A
// timer whose window the system does not make is not made either: the
// constructor throws "Error creating window".
#pragma once

#include "ui/bound_window.h"
#include "ui/event.h"

#include <windows.h>

namespace ui {

class Timer : public Component, public BoundWindow {
public:
    explicit Timer(UINT interval = 1000, bool enabled = false);
    ~Timer() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    UINT interval() const { return interval_; }
    void setInterval(UINT milliseconds);

    // One tick: raises onTimer directly (the WM_TIMER handler runs this through
    // runEvent). Tests call it, or send WM_TIMER with timerId() to handle().
    void tick();

    static constexpr UINT_PTR timerId() { return 1; }

    NotifyEvent onTimer;

private:
    LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void update();

    UINT interval_;
    bool enabled_;
    bool running_ = false;
};

}  // namespace ui
