// The history of what was put on the desktop: back and forward as in a
// browser, gone pictures passed over, the limit, and the stored form.
#include "pictures/core/picture_history.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using pictures::PictureHistory;

// Steps through a history of single pictures: 'r' records the next name of
// the script, 'b' steps back, 'f' forward. Each step's picture, or "-" where
// the step found nothing.
struct Case {
    const char* name;
    std::vector<std::string> recorded;  // recorded before the steps, oldest first
    // Paths for which the exists callback answers false.
    std::set<std::string> gone;
    // One character a step: 'b' calls back, anything else forward.
    std::string steps;
    std::vector<std::string> seen;
};

TEST(PictureHistory, StepsBackAndForwardAsABrowser) {
    const Case cases[] = {
        {"back to the one before", {"a", "b", "c"}, {}, "b", {"b"}},
        {"back twice, then forward twice, then no more", {"a", "b", "c"}, {}, "bbfff", {"b", "a", "b", "c", "-"}},
        {"nothing before the first", {"a"}, {}, "b", {"-"}},
        {"empty history", {}, {}, "bf", {"-", "-"}},
        {"a gone picture is passed over both ways", {"a", "b", "c"}, {"b"}, "bf", {"a", "c"}},
        {"only gone pictures behind: the place stays", {"a", "b", "c"}, {"a", "b"}, "bf", {"-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureHistory history;
        // Each recorded entry is a list of paths, one per monitor; here a single path, read back
        // with front().
        for (const std::string& name : c.recorded) history.record({name});
        const auto exists = [&](const std::string& path) { return c.gone.count(path) == 0; };
        std::vector<std::string> seen;
        for (char step : c.steps) {
            // back and forward return the entry moved to, or null when nothing existing lies that
            // way.
            const PictureHistory::Entry* entry = step == 'b' ? history.back(exists) : history.forward(exists);
            seen.push_back(entry ? entry->front() : "-");
        }
        // In the last case, back finds only gone pictures and returns null. The forward step then
        // finds nothing past "c", which shows the place never moved.
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(PictureHistory, ANewChangeAfterStepsBackDropsWhatLayAhead) {
    PictureHistory history;
    const auto all = [](const std::string&) { return true; };
    for (const char* name : {"a", "b", "c"}) history.record({name});
    history.back(all);
    history.back(all);  // at "a"
    EXPECT_TRUE(history.canGoForward(all));
    // Recording while at "a" drops "b" and "c", leaving a, d.
    history.record({"d"});
    EXPECT_FALSE(history.canGoForward(all));
    ASSERT_EQ(history.entries().size(), 2u);
    EXPECT_EQ(history.back(all)->front(), "a");
}

TEST(PictureHistory, KeepsTheLastFifty) {
    PictureHistory history;
    // Sixty records leave the newest kLimit; "p10" as the oldest shows the first ten were dropped.
    for (int i = 0; i < 60; ++i) history.record({"p" + std::to_string(i)});
    ASSERT_EQ(history.entries().size(), PictureHistory::kLimit);
    EXPECT_EQ(history.entries().front().front(), "p10");
    EXPECT_EQ(history.current()->front(), "p59");
}

TEST(PictureHistory, SurvivesARestartThroughItsStoredForm) {
    PictureHistory history;
    const auto all = [](const std::string&) { return true; };
    // A Cyrillic folder and a space in the name must survive the stored form.
    history.record({"C:\\Фото\\a b.jpg"});
    history.record({"C:\\x\\1.jpg", "C:\\x\\2.jpg"});  // one per monitor
    history.record({"C:\\c.png"});
    // The place counts from 0, so it is 1 here, on the second entry.
    history.back(all);  // the place is on the monitors' entry

    std::map<std::string, std::string> stored;
    for (const auto& [key, value] : history.toEntries()) stored[key] = value;
    // Keys number entries from 1, and the paths of one entry are joined with '|'.
    EXPECT_EQ(stored["2"], "C:\\x\\1.jpg|C:\\x\\2.jpg");
    // fromText asks a callback for each key; operator[] gives an empty string for any key not
    // stored.
    PictureHistory read = PictureHistory::fromText([&](const std::string& key) { return stored[key]; });
    EXPECT_EQ(read.entries(), history.entries());
    EXPECT_EQ(read.place(), 1u);
    // Forward after a restart goes where it went before.
    EXPECT_EQ(read.forward(all)->front(), "C:\\c.png");
}

TEST(PictureHistory, ReadsWhatItCanOfADamagedSection) {
    struct Damaged {
        const char* name;
        std::map<std::string, std::string> stored;
        // The first path of each entry read back, oldest first.
        std::vector<std::string> firsts;
        std::size_t place;
    };
    const Damaged cases[] = {
        {"nothing stored", {}, {}, 0},
        {"count not a number", {{"count", "x"}, {"1", "a"}}, {}, 0},
        {"place missing: the newest", {{"count", "2"}, {"1", "a"}, {"2", "b"}}, {"a", "b"}, 1},
        {"place out of range: the newest", {{"count", "2"}, {"place", "9"}, {"1", "a"}, {"2", "b"}}, {"a", "b"}, 1},
        {"an empty entry is left out, the place follows its own",
         {{"count", "3"}, {"place", "3"}, {"1", ""}, {"2", "b"}, {"3", "c"}}, {"b", "c"}, 1},
        {"a count beyond the limit reads the limit", {{"count", "9999"}, {"1", "a"}}, {"a"}, 0},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> stored = c.stored;
        // Answers an empty string for absent keys without adding them to the map.
        const PictureHistory read = PictureHistory::fromText([&](const std::string& key) {
            const auto at = stored.find(key);
            return at == stored.end() ? std::string() : at->second;
        });
        std::vector<std::string> firsts;
        for (const auto& entry : read.entries()) firsts.push_back(entry.front());
        EXPECT_EQ(firsts, c.firsts);
        // A missing or out-of-range place falls to the newest entry. An empty entry is skipped and
        // the place follows the entry it named: place 3, "c", becomes index 1. A count of 9999 is
        // read as the limit, and absent keys are left out.
        EXPECT_EQ(read.place(), c.place);
    }
}

}  // namespace
