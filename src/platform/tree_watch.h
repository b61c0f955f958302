// Watching a folder and everything under it for files and folders that are
// added, removed or renamed.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace platform {

class TreeWatch {
public:
    // Calls onChange on a thread of its own once a storm of changes has
    // calmed (no change for quietMs, or at the latest maxMs after the first
    // one). Where the folder cannot be watched nothing is started and
    // watching() is false.
    TreeWatch(const std::string& folder, std::function<void()> onChange, std::uint64_t quietMs = 2000,
              std::uint64_t maxMs = 30000);
    // Stops watching and waits for the thread (and an onChange under way).
    ~TreeWatch();
    TreeWatch(const TreeWatch&) = delete;
    TreeWatch& operator=(const TreeWatch&) = delete;

    bool watching() const { return thread_.joinable(); }

private:
    void run(HANDLE change, std::uint64_t quietMs, std::uint64_t maxMs);

    std::function<void()> onChange_;
    KernelHandle stop_;
    HANDLE change_ = INVALID_HANDLE_VALUE;
    std::thread thread_;
};

}  // namespace platform
