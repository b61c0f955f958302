// Work handed to the window's thread from any thread: a function posted here
// runs on the thread that made the mailbox, from its message loop, as an event
// (what it throws is reported as any event's error). Posting never waits.
// Functions still waiting when the mailbox goes are dropped. The messages
// come to the thread's shared message window (ui/message_window.h).
#pragma once

#include "ui/message_window.h"
#include "ui/private_messages.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace ui {

class Mailbox {
public:
    Mailbox();
    ~Mailbox();
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Any thread: queues work for the mailbox's thread.
    void post(std::function<void()> work);
    // The mailbox's thread: runs what is waiting now (tests, and a loop of
    // our own that must not wait for the next message).
    void deliver();

    static constexpr UINT kDeliver = messages::kMailboxDeliver;

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> waiting_;
    MessageSlot slot_;
};

}  // namespace ui
