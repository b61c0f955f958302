// One hidden message-only window for all the timers and mailboxes of a thread:
// each window costs its making at the start, and none of them draws anything.
// A MessageSlot is a place on that window: its id comes as the wParam of the
// messages meant for it (WM_TIMER of a timer set with the slot's window and
// id, or a private message posted with the id), and the slot's handler gets
// them. The window is made with the thread's first slot and goes with its last.
// A message for a slot that is gone is dropped.
#pragma once

#include "ui/bound_window.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace ui {

class MessageSlot {
public:
    // Gets the message number, wParam (the slot's id) and lParam of each message for the slot.
    using Handler = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;

    // Throws "Error creating window" when the thread has no window yet and the system makes none.
    explicit MessageSlot(Handler handler);
    ~MessageSlot();
    MessageSlot(const MessageSlot&) = delete;
    MessageSlot& operator=(const MessageSlot&) = delete;

    // The thread's shared window and the slot's id on it (never 0); any thread may read them.
    HWND window() const { return window_; }
    UINT_PTR id() const { return id_; }

private:
    class Window;
    Handler handler_;
    std::shared_ptr<Window> shared_;
    HWND window_ = nullptr;
    UINT_PTR id_ = 0;
};

}  // namespace ui
