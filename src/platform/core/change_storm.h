// A storm of change notices taken as one: a folder copied in, a program that
// unpacks a thousand files, a sync client that touches every file give one
// notice after another; the work they call for is done once the storm has
// calmed, or, in a storm that does not end, at regular intervals.
#pragma once

#include <cstdint>

namespace platform {

class ChangeStorm {
public:
    // Due once quietMs have passed without a notice, or maxMs after the
    // storm's first notice, whichever comes first.
    ChangeStorm(std::uint64_t quietMs, std::uint64_t maxMs) : quiet_(quietMs), max_(maxMs) {}

    // A notice came at now (milliseconds of any steady clock).
    void notice(std::uint64_t now);
    // How long to wait from now for the work to fall due; kForever while no
    // notice is pending, 0 when it is due.
    std::uint64_t waitFrom(std::uint64_t now) const;
    // Whether the work is due at now; true ends the storm.
    bool due(std::uint64_t now);
    bool pending() const { return pending_; }

    static constexpr std::uint64_t kForever = ~std::uint64_t{0};

private:
    std::uint64_t quiet_, max_;
    bool pending_ = false;
    std::uint64_t first_ = 0, last_ = 0;
};

}  // namespace platform
