// A periodic timer, through platform::services().setTimer/killTimer, on the
// thread's shared message window (ui/message_window.h) with an id of its own.
//
// Enabling after a stop starts a fresh period; enabling while enabled changes
// nothing; a new interval while enabled starts a fresh period. When the system
// has no timer to give, setEnabled(true) throws std::runtime_error("Not enough
// timers available"); the timer then counts as enabled but never ticks. When
// the thread has no message window yet and the system makes none, the timer
// is not made either: the constructor throws "Error creating window".
#pragma once

#include "ui/event.h"
#include "ui/message_window.h"

#include <windows.h>

namespace ui {

class Timer : public Component {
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

    // The window the system's timer is set for (shared with the thread's other
    // timers and mailboxes) and the timer's id there.
    HWND handle() const { return slot_.window(); }
    UINT_PTR timerId() const { return slot_.id(); }

    NotifyEvent onTimer;

private:
    LRESULT received(UINT msg, WPARAM wParam, LPARAM lParam);
    void update();

    UINT interval_;
    bool enabled_;
    bool running_ = false;
    MessageSlot slot_;
};

}  // namespace ui
