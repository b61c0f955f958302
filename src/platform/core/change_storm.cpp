/*
 * Keeps a storm's first and last notice time while it is pending; due() alone ends it, and a later
 * notice starts a new storm.
 */
#include "platform/core/change_storm.h"

#include <algorithm>

namespace platform {

void ChangeStorm::notice(std::uint64_t now) {
    if (!pending_) first_ = now;
    pending_ = true;
    last_ = now;
}

std::uint64_t ChangeStorm::waitFrom(std::uint64_t now) const {
    if (!pending_) return kForever;
    // Example: quiet 200, max 1000, first at 0 and last at 900 give a due time of 1000.
    const std::uint64_t at = std::min(last_ + quiet_, first_ + max_);
    return at > now ? at - now : 0;
}

bool ChangeStorm::due(std::uint64_t now) {
    if (!pending_ || waitFrom(now) != 0) return false;
    pending_ = false;
    return true;
}

}  // namespace platform
