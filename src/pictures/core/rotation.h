// Choosing which picture of the list comes next.
#pragma once

#include <cstdint>
#include <random>

namespace pictures {

// The entry after current, wrapping to 0 after the last one. A current of -1
// (nothing shown yet) or one past the end of the list also gives 0; an empty
// list gives -1.
int nextIndex(int current, int count);

// An entry chosen uniformly from 0 .. count-1 by the given seed (the same seed
// always gives the same entry); -1 for an empty list.
int randomIndex(std::uint32_t seed, int count);

// Several such draws in a row from one seed: each uniform over 0 .. count-1
// of its own count, the first the same as randomIndex(seed, count).
class IndexDraws {
public:
    explicit IndexDraws(std::uint32_t seed) : engine_(seed) {}
    int next(int count);

private:
    std::mt19937 engine_;
};

// hour:minute:second.ms as milliseconds after midnight.
std::uint32_t millisecondsSinceMidnight(int hour, int minute, int second, int ms);

}  // namespace pictures
