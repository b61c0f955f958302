// A long piece of work on the GUI thread that says so: call tick() often while
// it runs. Once it has run for half a second the wait cursor shows, and from
// then on each tick (at most every 50 ms) draws the windows that need it,
// handling their paint messages and nothing else, so no input is taken
// before the work is done. The cursor comes back when the object goes.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ui {

class BusyWork {
public:
    BusyWork();
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    void tick();
    // Whether the wait cursor shows.
    bool showing() const { return waiting_; }

    static constexpr std::uint64_t kQuietMilliseconds = 500;
    static constexpr std::uint64_t kPaintEveryMilliseconds = 50;

private:
    std::uint64_t start_;
    std::uint64_t lastPaint_ = 0;
    bool waiting_ = false;
    HCURSOR previousCursor_ = nullptr;
};

}  // namespace ui
