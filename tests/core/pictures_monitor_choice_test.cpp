// Which pictures go to which monitor: in turn or at random, portrait pictures
// to portrait monitors while the list holds both kinds, and the orientation
// of a picture read from the first bytes of its file.
#include "pictures/core/monitor_pictures.h"

#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using pictures::MonitorChoice;
using pictures::Orientation;

// One-letter names for the three orientations keep the case tables below to one short row each.
constexpr Orientation L = Orientation::Landscape;
constexpr Orientation P = Orientation::Portrait;
constexpr Orientation U = Orientation::Unknown;

// The list as a row of orientations; counts how many were read.
struct List {
    // Orientation of each picture, by list index; the reader handed to choosePictures returns from
    // here.
    std::vector<Orientation> entries;
    // How many times choosePictures asked for an orientation; it starts at zero for each new List.
    int reads = 0;

    // In-turn calls can leave out the last two arguments: random defaults to false and seed to 0.
    // The list size, the current selection and the monitor orientations go straight to
    // choosePictures.
    MonitorChoice choose(int current, const std::vector<Orientation>& monitors, bool random = false,
                         std::uint32_t seed = 0) {
        // The reader lambda adds to reads on every call, so a test can count how many headers a
        // choice needed.
        return pictures::choosePictures(static_cast<int>(entries.size()), current, random, seed, monitors,
                                        [this](int e) {
                                            ++reads;
                                            return entries[static_cast<std::size_t>(e)];
                                        });
    }
};

// The selection is where the next change starts. In turn, it is the last picture taken, unless a
// picture was passed over because no free monitor took its orientation. Then it is the index just
// before the first one passed over. Example: {L, L, P, L} from none, with monitors {L, P}. Index 0
// goes to the landscape monitor and index 1 is passed over. Index 2 goes to the portrait monitor,
// and the selection is 0, so the next change begins at 1.
TEST(MonitorChoice, InTurn) {
    struct Case {
        const char* what;
        std::vector<Orientation> list;
        // Selection before the change: -1 for none, and an index past the end counts the same.
        int current;
        std::vector<Orientation> monitors;
        // Expected index for each monitor, in the monitors' order rather than the order of the
        // walk.
        std::vector<int> entries;
        // Expected selection after the change.
        int selection;
    };
    // Unknown pictures are left out, but they don't pin the start. With {U, L, U, P} the selection
    // is 3, not 0. A list of only one readable orientation, or only unreadable ones, goes in turn
    // whatever the monitors are. With too few pictures the walk goes round again: {P, L, L} on {P,
    // L, P} reuses 0 for the third monitor.
    const Case cases[] = {
        {"two landscape monitors: the next two", {L, L, L, L}, 0, {L, L}, {1, 2}, 2},
        {"nothing selected: from the first", {L, L, L}, -1, {L, L}, {0, 1}, 1},
        {"round the end of the list", {L, L, L}, 1, {L, L}, {2, 0}, 0},
        {"three monitors", {L, L, L, L, L}, 3, {L, L, L}, {4, 0, 1}, 1},
        {"portrait monitor, portrait picture", {L, P, L, L}, -1, {L, P}, {0, 1}, 1},
        {"a picture passed over is where the next change starts", {L, L, P, L}, -1, {L, P}, {0, 2}, 0},
        {"... and from there", {L, L, P, L}, 0, {L, P}, {1, 2}, 2},
        {"portrait first in the system's order", {L, P, L, P}, 1, {P, L}, {3, 2}, 3},
        {"a list of one orientation serves all: landscape", {L, L, L, L}, 0, {L, P}, {1, 2}, 2},
        {"a list of one orientation serves all: portrait", {P, P, P}, 2, {L, P}, {0, 1}, 1},
        {"unreadable pictures are left out", {U, L, U, P}, -1, {L, P}, {1, 3}, 3},
        {"only unreadable pictures: in turn all the same", {U, U, U}, 0, {L, P}, {1, 2}, 2},
        {"fewer pictures than monitors", {L}, 0, {L, L}, {0, 0}, 0},
        {"fewer portrait pictures than portrait monitors", {P, L, L}, -1, {P, L, P}, {0, 1, 0}, 1},
        {"selection past the end counts as none", {L, L}, 7, {L, L}, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        // Failures carry the case's text, since all cases share one set of EXPECT lines.
        SCOPED_TRACE(c.what);
        // A fresh List for each case, so nothing carries over between cases.
        List list{c.list};
        const MonitorChoice choice = list.choose(c.current, c.monitors);
        EXPECT_EQ(choice.entries, c.entries);
        EXPECT_EQ(choice.selection, c.selection);
    }
}

// Eight changes are chained by feeding each selection back as the next current. The two sets then
// show what each monitor saw over the run. The landscape monitor saw every landscape index and
// never a portrait one. The portrait monitor saw both portrait indices and nothing else.
TEST(MonitorChoice, InTurnEveryPictureComesAgainAndOnlyNeededHeadersAreRead) {
    // Each orientation goes round its own pictures, none left out for good.
    List list{{L, L, P, L, P, L}};
    std::vector<int> landscape, portrait;
    int current = -1;
    for (int change = 0; change < 8; ++change) {
        // Monitor 0 is landscape and monitor 1 portrait, which matches the entries[0] and
        // entries[1] pushes below.
        const MonitorChoice choice = list.choose(current, {L, P});
        landscape.push_back(choice.entries[0]);
        portrait.push_back(choice.entries[1]);
        // The next change starts after this selection, as it would when the choices follow one
        // another.
        current = choice.selection;
    }
    EXPECT_EQ(std::set<int>(landscape.begin(), landscape.end()), (std::set<int>{0, 1, 3, 5}));
    EXPECT_EQ(std::set<int>(portrait.begin(), portrait.end()), (std::set<int>{2, 4}));

    // Two landscape monitors and a long landscape list: two headers, not all.
    List many{std::vector<Orientation>(500, L)};
    // From selection 10 the next two are 11 and 12.
    EXPECT_EQ(many.choose(10, {L, L}).entries, (std::vector<int>{11, 12}));
    // Only two reads: choosePictures stops once every monitor has a picture, rather than reading
    // all 500 headers to learn whether the list is mixed.
    EXPECT_EQ(many.reads, 2);
}

// For each case, 200 seeds check the rules every random pick must keep. Each pick gives one entry
// per monitor, with no index repeated. The selection is the last entry. A mixed list matches
// orientations. The same seed gives the same result again.
TEST(MonitorChoice, AtRandom) {
    struct Case {
        const char* what;
        std::vector<Orientation> list;
        std::vector<Orientation> monitors;
        // Whether some seed should give a different pick from another.
        bool varies;  // more than one way to choose
    };
    const Case cases[] = {
        {"two landscape monitors", {L, L, L, L, L}, {L, L}, true},
        {"landscape and portrait", {L, P, L, L, P, L, L}, {L, P}, true},
        {"one orientation serves all", {L, L, L, L}, {P, L, P}, true},
        {"two pictures, two monitors", {P, L}, {L, P}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The orientation rule binds only when the list holds both portrait and landscape
        // pictures. Otherwise any picture may go on any monitor, as in "one orientation serves
        // all".
        const bool mixed = std::count(c.list.begin(), c.list.end(), P) > 0 && std::count(c.list.begin(), c.list.end(), L) > 0;
        std::set<std::vector<int>> seen;
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            List list{c.list};
            // The current selection is given as 0 but is not checked against the result at random.
            const MonitorChoice choice = list.choose(0, c.monitors, true, seed);
            ASSERT_EQ(choice.entries.size(), c.monitors.size());
            // Every case here has at least as many pictures as monitors, so the entries must all
            // differ.
            EXPECT_EQ(std::set<int>(choice.entries.begin(), choice.entries.end()).size(), c.monitors.size())
                << "distinct entries";
            // At random, the selection is always the last monitor's entry, unlike in turn.
            EXPECT_EQ(choice.selection, choice.entries.back());
            for (std::size_t m = 0; m < c.monitors.size() && mixed; ++m) {
                EXPECT_EQ(c.list[static_cast<std::size_t>(choice.entries[m])], c.monitors[m]);
            }
            // A second call on the same List with the same seed must repeat the pick exactly.
            EXPECT_EQ(list.choose(0, c.monitors, true, seed).entries, choice.entries) << "same seed, same pick";
            seen.insert(choice.entries);
        }
        // {P, L} on monitors {L, P} has only one valid pick, entries {1, 0}, so no seed may vary
        // it.
        EXPECT_EQ(seen.size() > 1, c.varies);
    }
    // Every landscape picture of a mixed list turns up on the landscape monitor.
    std::set<int> landscape;
    // Over 200 seeds the landscape monitor of {L, P} must at some point get each landscape index
    // 0, 2, 3 and 5, and never 1 or 4.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        List list{{L, P, L, L, P, L}};
        landscape.insert(list.choose(-1, {L, P}, true, seed).entries[0]);
    }
    EXPECT_EQ(landscape, (std::set<int>{0, 2, 3, 5}));
}

TEST(MonitorChoice, MoreMonitorsThanPicturesAtRandom) {
    List list{{L}};
    // With one picture and three monitors, repeats can't be avoided, so the random path gives the
    // same index to all three.
    EXPECT_EQ(list.choose(0, {L, L, L}, true, 5).entries, (std::vector<int>{0, 0, 0}));
}

TEST(PictureOrientation, FromTheFilesHeader) {
    // keep cuts the file to its first bytes, and npos keeps it whole. This acts like a header read
    // that stopped early. The name goes along because the reader goes by the extension.
    auto of = [](const std::string& name, const std::string& bytes, std::size_t keep = std::string::npos) {
        const std::string head = bytes.substr(0, keep);
        return pictures::pictureOrientation(name, reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    };
    // Builds a 24-bit bitmap of the given size. headerSize 12 gives the short core header and 40
    // the info header.
    auto bmp = [](std::int32_t w, std::int32_t h, std::uint32_t headerSize = 40) {
        support::BmpFile file;
        file.width = w;
        file.height = h;
        file.headerSize = headerSize;
        // Rows of 3-byte pixels are padded up to a multiple of 4 bytes, for as many rows as the
        // absolute height. For 4 x 8 that is (12 + 3) / 4 * 4 = 12 bytes a row, times 8 = 96
        // bytes.
        file.bits.assign(static_cast<std::size_t>((w * 3 + 3) / 4 * 4 * (h < 0 ? -h : h)), 0);
        const support::Bytes b = file.bytes();
        return std::string(b.begin(), b.end());
    };
    // Extensions are matched whatever their case (.JPEG) and include .jpe. A square picture counts
    // as landscape.
    EXPECT_EQ(of("wide.jpg", support::makeJpeg(40, 30)), L);
    EXPECT_EQ(of("tall.JPEG", support::makeJpeg(30, 40, 1)), P);
    EXPECT_EQ(of("square.jpe", support::makeJpeg(32, 32)), L);
    // Twenty bytes stop before the frame header that holds the size, so the orientation can't be
    // known.
    EXPECT_EQ(of("cut.jpg", support::makeJpeg(30, 40), 20), U) << "the frame header is not in the bytes read";
    // Adds an EXIF APP1 block holding the given orientation tag to a plain JPEG of that size.
    auto photo = [](int width, int height, int orientation) {
        const std::string plain = support::makeJpeg(width, height);
        const support::Bytes turned = support::withApp1(support::Bytes(plain.begin(), plain.end()),
                                                        support::exifPayload(orientation));
        return std::string(turned.begin(), turned.end());
    };
    // EXIF orientations 5 to 8 involve a quarter turn and swap width and height. Stored 40 x 30,
    // the picture is seen as 30 x 40. Orientation 3 is a half turn and keeps the sides, and 5
    // makes a stored 30 x 40 landscape.
    EXPECT_EQ(of("phone.jpg", photo(40, 30, 6)), P) << "stored on its side, seen upright";
    EXPECT_EQ(of("phone8.jpg", photo(40, 30, 8)), P);
    EXPECT_EQ(of("upside-down.jpg", photo(40, 30, 3)), L) << "a half turn keeps the sides";
    EXPECT_EQ(of("tall-turned.jpg", photo(30, 40, 5)), L);
    EXPECT_EQ(of("wide.bmp", bmp(8, 4)), L);
    EXPECT_EQ(of("TALL.BMP", bmp(4, 8)), P);
    // A negative height marks top-down rows. Its absolute value, 8, against width 4 still gives
    // portrait.
    EXPECT_EQ(of("top-down.bmp", bmp(4, -8)), P);
    // The 12-byte core header is read too: 4 x 8 is portrait.
    EXPECT_EQ(of("core.bmp", bmp(4, 8, 12)), P);
    // The format comes from the extension alone. Content of the other kind gives Unknown and is
    // not sniffed.
    EXPECT_EQ(of("jpeg.bmp", support::makeJpeg(30, 40)), U) << "a .bmp is read as a bitmap";
    EXPECT_EQ(of("bitmap.jpg", bmp(4, 8)), U) << "anything else as JPEG";
    // Twenty bytes cut the bitmap inside its headers, before the size fields can all be read.
    EXPECT_EQ(of("short.bmp", bmp(4, 8), 20), U);
}

}  // namespace
