// "Не менять во время игр и презентаций": which states of the screen hold a
// timed change back, and the wait.
#include "pictures/core/quiet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Quiet, OnlyFullScreenAndPresentationStatesHoldAChangeBack) {
    // QUNS_*: 1 not present, 2 busy, 3 Direct3D full screen, 4 presentation
    // mode, 5 accepts notifications (what Wine always says), 6 quiet time,
    // 7 app (also an open Start menu); 0: the call failed.
    for (int state = 0; state <= 8; ++state)
        EXPECT_EQ(pictures::screenIsTaken(state), state == 2 || state == 3 || state == 4) << state;
}

TEST(Quiet, ATimedChangeWaitsUntilTheScreenIsFree) {
    struct Step {
        char event;  // 't': the timer falls due, 'r': a retry, 'u': the user changes, 'o'/'f': switched on/off
        int state;
        bool changes;
        bool waitingAfter;
    };
    struct Case {
        const char* what;
        bool enabled;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a free screen", true, {{'t', 5, true, false}, {'r', 5, false, false}}},
        {"a game, then none", true, {{'t', 3, false, true}, {'r', 3, false, true}, {'r', 2, false, true}, {'r', 5, true, false}}},
        {"an open Start menu does not hold back", true, {{'t', 7, true, false}}},
        {"no state to be had", true, {{'t', 0, true, false}}},
        {"switched off", false, {{'t', 4, true, false}}},
        {"switched off while waiting", true, {{'t', 4, false, true}, {'f', 0, false, true}, {'r', 4, true, false}}},
        {"the user changes while it waits", true, {{'t', 3, false, true}, {'u', 0, false, false}, {'r', 5, false, false}}},
        {"the next timer while it waits", true, {{'t', 3, false, true}, {'t', 5, true, false}}},
    };
    for (const Case& c : cases) {
        pictures::QuietChange quiet(c.enabled);
        int n = 0;
        for (const Step& s : c.steps) {
            bool changed = false;
            switch (s.event) {
            case 't': changed = quiet.timerDue(s.state); break;
            case 'r': changed = quiet.retry(s.state); break;
            case 'u': quiet.userChanged(); break;
            case 'o': quiet.setEnabled(true); break;
            case 'f': quiet.setEnabled(false); break;
            }
            EXPECT_EQ(changed, s.changes) << c.what << ", step " << n;
            EXPECT_EQ(quiet.waiting(), s.waitingAfter) << c.what << ", step " << n;
            ++n;
        }
    }
}

}  // namespace
