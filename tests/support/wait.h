// Waiting for something another thread or process does: a window to appear, a
// file to be written, a process to go.
#pragma once

#include <chrono>
#include <thread>

namespace support {

// Polls cond every 50 ms until it holds or the timeout passes; the last poll
// gives the answer.
template <class Cond>
bool waitUntil(Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return cond();
}

}  // namespace support
