/*
 * Queues functions under a mutex and posts a kDeliver message for each; the slot's handler drains
 * the whole queue, so a later message may find it already empty.
 */
#include "ui/mailbox.h"

#include "ui/event.h"

#include <utility>

namespace ui {

Mailbox::Mailbox()
    : slot_([this](UINT msg, WPARAM, LPARAM) {
          if (msg == kDeliver) deliver();
          return LRESULT{0};
      }) {}

Mailbox::~Mailbox() {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
}

void Mailbox::post(std::function<void()> work) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(work));
    }
    PostMessageW(slot_.window(), kDeliver, slot_.id(), 0);
}

void Mailbox::deliver() {
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (waiting_.empty()) return;
            work = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Runs outside the lock, so the work may post again without deadlock.
        runEvent(work);
    }
}

}  // namespace ui
