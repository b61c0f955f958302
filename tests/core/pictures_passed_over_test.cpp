// An unattended change passes over what it cannot show, and says so once.
#include "pictures/core/passed_over.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One Windows-style path per index. PassedOver records pictures by this path, so equal indices
// must give equal paths.
std::string pathOf(int i) { return "C:\\P\\" + std::to_string(i) + ".jpg"; }

// changePassingOver takes pictures from next and tries each with apply. A picture whose apply
// throws is added to passed. It returns the first index that applied cleanly, or -1 once a whole
// round has failed. Example, "round the end": start 3, where 3 and 4 throw and 0 is shown, leaving
// 2 passed over.
TEST(PassedOver, TheNextPictureThatCanBeShownIsShownAtMostOnceRound) {
    struct Case {
        const char* what;
        int pictures;
        // Indices whose apply throws.
        std::set<int> unreadable;
        int start;
        // Expected return: the index shown, or -1 for none.
        int shown;
        // Expected number of paths recorded as passed over.
        std::size_t passed;
    };
    const Case cases[] = {
        {"the first can be shown", 5, {}, 2, 2, 0},
        {"two passed over", 5, {2, 3}, 2, 4, 2},
        {"round the end of the walk", 5, {3, 4}, 3, 0, 2},
        {"none can be shown: once round, no more", 4, {0, 1, 2, 3}, 1, -1, 4},
        {"an empty collection", 0, {}, 0, -1, 0},
    };
    for (const Case& c : cases) {
        pictures::PassedOver passed;
        int at = c.start, asked = 0, applied = 0;
        // Stands in for the collection's walk. It goes round from at and skips paths already
        // passed over. It moves at past what it returns, and gives -1 for an empty list or when
        // everything is passed over.
        auto next = [&]() -> int {
            if (c.pictures == 0) return -1;
            // The walk, leaving out what was passed over already.
            for (int n = 0; n < c.pictures; ++n) {
                const int i = (at + n) % c.pictures;
                if (!passed.contains(pathOf(i))) {
                    at = i + 1;
                    ++asked;
                    return i;
                }
            }
            return -1;
        };
        auto apply = [&](int i) {
            ++applied;
            // The message has the form of a real decode failure; the test looks at the type only.
            if (c.unreadable.count(i)) throw std::runtime_error("Unknown picture file extension (.heic)");
        };
        // The first argument is the collection size, which bounds the attempts to one round.
        EXPECT_EQ(pictures::changePassingOver(static_cast<std::size_t>(c.pictures), next, apply, pathOf, passed), c.shown)
            << c.what;
        EXPECT_EQ(passed.size(), c.passed) << c.what;
        // No picture is applied twice in one change, even when all of them fail.
        EXPECT_LE(applied, c.pictures) << c.what;
    }
}

// atFault decides whether a failure belongs to the picture. Only those are passed over. Any other
// failure propagates at once, and that picture is not recorded.
TEST(PassedOver, AFailureThatIsNotThePicturesOwnIsRaisedAndPassesNothingOver) {
    pictures::PassedOver passed;
    int at = 0;
    // Each call hands out the next index, so at shows how many pictures were asked for.
    const auto next = [&] { return at++; };
    // 0 cannot be read; 1 can, but its bitmap cannot be written.
    const auto apply = [](int i) { throw std::runtime_error(i == 0 ? "damaged" : "disk full"); };
    const auto atFault = [](int i) { return i == 0; };
    EXPECT_THROW(pictures::changePassingOver(5, next, apply, pathOf, passed, atFault), std::runtime_error);
    EXPECT_EQ(passed.size(), 1u);
    EXPECT_TRUE(passed.contains(pathOf(0)));
    // Index 0 failed as its own fault and was passed over. Index 1 failed otherwise and ended the
    // change with the exception, so next was called exactly twice.
    EXPECT_EQ(at, 2) << "stopped at the failure that was not the picture's";
}

// add returns true only for a path it has not seen. A repeat is refused, and the first reason
// stays in the message. untoldMessage gives the pending text once and then an empty string, but
// contains still knows the path.
TEST(PassedOver, EachPictureIsNamedOnceInOneMessage) {
    pictures::PassedOver passed;
    EXPECT_EQ(passed.untoldMessage(), "");
    EXPECT_TRUE(passed.add("C:\\a.heic", "Unknown picture file extension (.heic)"));
    EXPECT_FALSE(passed.add("C:\\a.heic", "again"));
    // One picture uses the singular heading, then its path and its reason in brackets.
    EXPECT_EQ(passed.untoldMessage(), "Картинка пропущена, её не удалось показать:\nC:\\a.heic (Unknown picture file extension (.heic))");
    EXPECT_EQ(passed.untoldMessage(), "") << "named once";
    // Twelve pictures: the plural heading names the first ten, indices 0 to 9, and counts the
    // other two as "и ещё 2".
    for (int i = 0; i < 12; ++i) passed.add(pathOf(i), "bad");
    const std::string many = passed.untoldMessage();
    EXPECT_EQ(many.rfind("Картинки пропущены", 0), 0u);
    EXPECT_NE(many.find(pathOf(9)), std::string::npos);
    EXPECT_EQ(many.find(pathOf(10)), std::string::npos);
    EXPECT_NE(many.find("\nи ещё 2"), std::string::npos);
    EXPECT_TRUE(passed.contains("C:\\a.heic")) << "still remembered for the session";
}

}  // namespace
