#include "platform/tree_watch.h"

#include "platform/core/change_storm.h"
#include "platform/core/paths.h"
#include "platform/text.h"

#include <algorithm>

namespace platform {

TreeWatch::TreeWatch(const std::string& folder, std::function<void()> onChange, std::uint64_t quietMs,
                     std::uint64_t maxMs)
    : onChange_(std::move(onChange)) {
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_) return;
    const std::string watched = folder.size() < MAX_PATH ? folder : extendedLengthPath(folder);
    change_ = FindFirstChangeNotificationW(widen(watched).c_str(), TRUE,
                                           FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    if (change_ == INVALID_HANDLE_VALUE) return;
    thread_ = std::thread([this, quietMs, maxMs] { run(change_, quietMs, maxMs); });
}

TreeWatch::~TreeWatch() {
    if (thread_.joinable()) {
        SetEvent(stop_.get());
        thread_.join();
    }
    if (change_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change_);
}

void TreeWatch::run(HANDLE change, std::uint64_t quietMs, std::uint64_t maxMs) {
    ChangeStorm storm(quietMs, maxMs);
    const HANDLE waited[] = {stop_.get(), change};
    bool armed = true;
    for (;;) {
        const std::uint64_t wait = storm.waitFrom(GetTickCount64());
        const DWORD timeout = wait == ChangeStorm::kForever ? INFINITE : static_cast<DWORD>(std::min<std::uint64_t>(wait, 0x7fffffff));
        // A watch the system stopped serving is not waited on again: only
        // the stop then ends the wait.
        const DWORD result = WaitForMultipleObjects(armed ? 2 : 1, waited, FALSE, timeout);
        if (result == WAIT_OBJECT_0) return;
        if (result == WAIT_OBJECT_0 + 1) {
            storm.notice(GetTickCount64());
            armed = FindNextChangeNotification(change) != FALSE;
        } else if (result == WAIT_FAILED) {
            return;
        }
        if (storm.due(GetTickCount64())) {
            // The owner only passes the news on (posts a message); nothing
            // of a failure there may end the program from this thread.
            try {
                onChange_();
            } catch (...) {
            }
        }
    }
}

}  // namespace platform
