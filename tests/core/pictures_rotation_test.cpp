// Choosing the next picture.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "pictures/core/rotation.h"

namespace {

TEST(NextIndex, StepsAndWraps) {
    struct Case {
        int current, count, next;
    };
    const Case cases[] = {
        {0, 3, 1}, {1, 3, 2}, {2, 3, 0},  // wraps after the last
        {-1, 3, 0},                       // nothing shown yet
        {0, 1, 0}, {-1, 1, 0},            // a single picture
        {5, 3, 0},                        // the list got shorter
        {0, 0, -1}, {-1, 0, -1},          // empty list
        {INT_MAX - 1, INT_MAX, 0}, {INT_MAX - 2, INT_MAX, INT_MAX - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(pictures::nextIndex(c.current, c.count), c.next) << c.current << "/" << c.count;
}

TEST(RandomIndex, StaysInRangeAndRepeatsForASeed) {
    EXPECT_EQ(pictures::randomIndex(42, 0), -1);
    EXPECT_EQ(pictures::randomIndex(42, -5), -1);
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        EXPECT_EQ(pictures::randomIndex(seed, 1), 0);
        const int big = pictures::randomIndex(seed, INT_MAX);
        EXPECT_GE(big, 0);
        EXPECT_LT(big, INT_MAX);
        EXPECT_EQ(pictures::randomIndex(seed, 17), pictures::randomIndex(seed, 17));
    }
}

TEST(RandomIndex, IsRoughlyUniformOverSeeds) {
    // Consecutive seeds, as a clock gives them. Chi-square over 7 entries
    // (6 degrees of freedom): 22.5 is the 0.1 % point; allow a bit more.
    for (const int count : {2, 7, 10}) {
        const int draws = 1500 * count;
        std::vector<int> hits(static_cast<std::size_t>(count));
        for (int i = 0; i < draws; ++i) ++hits.at(static_cast<std::size_t>(pictures::randomIndex(1000u + i, count)));
        const double expected = static_cast<double>(draws) / count;
        double chi2 = 0;
        for (const int h : hits) chi2 += (h - expected) * (h - expected) / expected;
        const double bound = count == 2 ? 15 : count == 7 ? 30 : 40;
        EXPECT_LT(chi2, bound) << count << " entries";
        for (const int h : hits) EXPECT_GT(h, 0);
    }
}

TEST(MillisecondsSinceMidnight, EveryMillisecondOfTheDayHasItsOwnCount) {
    // The day starts at 0 and ends one short of a day's milliseconds.
    EXPECT_EQ(pictures::millisecondsSinceMidnight(0, 0, 0, 0), 0u);
    EXPECT_EQ(pictures::millisecondsSinceMidnight(23, 59, 59, 999), 24u * 60 * 60 * 1000 - 1);
    // Across each carry the next moment counts exactly one more: no gap and
    // no overlap, so two moments a millisecond apart never share a count.
    struct Moment {
        int hour, minute, second, ms;
    };
    const std::pair<Moment, Moment> steps[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 1}},
        {{0, 0, 0, 999}, {0, 0, 1, 0}},
        {{0, 0, 59, 999}, {0, 1, 0, 0}},
        {{0, 59, 59, 999}, {1, 0, 0, 0}},
        {{1, 2, 3, 4}, {1, 2, 3, 5}},
        {{22, 59, 59, 999}, {23, 0, 0, 0}},
    };
    for (const auto& [before, after] : steps) {
        const std::uint32_t a = pictures::millisecondsSinceMidnight(before.hour, before.minute, before.second, before.ms);
        const std::uint32_t b = pictures::millisecondsSinceMidnight(after.hour, after.minute, after.second, after.ms);
        EXPECT_EQ(b, a + 1) << after.hour << ":" << after.minute << ":" << after.second << "." << after.ms;
    }
}

}  // namespace
