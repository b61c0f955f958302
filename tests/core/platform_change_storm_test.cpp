// A storm of change notices taken as one.
#include "platform/core/change_storm.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChangeStorm, ActsOnceTheStormCalmsOrAtTheLatestAfterTheLongest) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> notices;  // times
        std::vector<std::uint64_t> dueAt;    // the times the work falls due, checked every 10 ms
    };
    // Quiet for 500 ms, or 2000 ms after the storm's first notice.
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {100}, {600}},
        {"a short burst", {100, 150, 400}, {900}},
        {"two storms", {100, 1000, 1100}, {600, 1600}},
        {"a storm that does not end", {0, 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000}, {2000, 3500}},
    };
    for (const Case& c : cases) {
        platform::ChangeStorm storm(500, 2000);
        std::vector<std::uint64_t> due;
        std::size_t next = 0;
        for (std::uint64_t now = 0; now <= 6000; now += 10) {
            while (next < c.notices.size() && c.notices[next] == now) storm.notice(c.notices[next++]);
            if (storm.due(now)) due.push_back(now);
        }
        EXPECT_EQ(due, c.dueAt) << c.what;
        EXPECT_FALSE(storm.pending()) << c.what;
    }
}

TEST(ChangeStorm, TellsHowLongToWait) {
    platform::ChangeStorm storm(500, 2000);
    EXPECT_EQ(storm.waitFrom(0), platform::ChangeStorm::kForever);
    storm.notice(1000);
    EXPECT_EQ(storm.waitFrom(1000), 500u);
    EXPECT_EQ(storm.waitFrom(1400), 100u);
    EXPECT_EQ(storm.waitFrom(1700), 0u);
    storm.notice(2900);
    EXPECT_EQ(storm.waitFrom(2900), 100u);  // the longest wait ends at 3000
    EXPECT_FALSE(storm.due(2999));
    EXPECT_TRUE(storm.due(3000));
    EXPECT_EQ(storm.waitFrom(3000), platform::ChangeStorm::kForever);
}

}  // namespace
