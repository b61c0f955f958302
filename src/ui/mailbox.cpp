#include "ui/mailbox.h"

#include "ui/event.h"

#include <utility>

namespace ui {
namespace {

constexpr wchar_t kMailboxClass[] = L"MurvaneMailbox";

}  // namespace

Mailbox::Mailbox() {
    registerClass(kMailboxClass, 0, nullptr);
    // A message-only window: the posted work is all it gets.
    createBound(0, kMailboxClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

Mailbox::~Mailbox() {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
}

void Mailbox::post(std::function<void()> work) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(work));
    }
    PostMessageW(handle(), kDeliver, 0, 0);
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
        runEvent(work);
    }
}

LRESULT Mailbox::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kDeliver) {
        deliver();
        return 0;
    }
    return defaultProc(msg, wParam, lParam);
}

}  // namespace ui
