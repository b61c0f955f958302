#include "rotation.h"

namespace pictures {

int nextIndex(int current, int count) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count - 1) return 0;
    return current + 1;
}

int randomIndex(std::uint32_t seed, int count) { return IndexDraws(seed).next(count); }

int IndexDraws::next(int count) {
    if (count <= 0) return -1;
    // Draws are taken from the largest multiple of count below 2^32, so every
    // entry has the same number of draws mapping to it. Written out rather
    // than left to uniform_int_distribution so that every standard library
    // picks the same entry for a seed.
    const std::uint64_t n = static_cast<std::uint64_t>(count);
    const std::uint64_t limit = (std::uint64_t{1} << 32) / n * n;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(draw % n);
}

std::uint32_t millisecondsSinceMidnight(int hour, int minute, int second, int ms) {
    return static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + ms);
}

}  // namespace pictures
