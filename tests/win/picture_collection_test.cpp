// The whole picture collection on a real disk: a tree with Cyrillic names, a
// link that leads back into it and a folder that cannot be read, read at once
// and on a thread of its own; the watch on the tree; the deck kept beside the
// program; the placement through the shell's object or the registry; the
// state of the screen as the system gives it.
#include "support/temp_folder.h"
#include "support/wait.h"
#include "support/win_desktop_recorder.h"
#include "support/win_test_support.h"

#include "pictures/core/quiet.h"
#include "pictures/deck_file.h"
#include "pictures/tree_reader.h"
#include "pictures/wallpaper_placement.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/tree_watch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Paths in the tree's own index order, so the comparisons below check the order of the walk as
// well as its content.
Strings paths(const pictures::PictureTree& tree) {
    Strings result;
    for (std::size_t i = 0; i < tree.size(); ++i) result.push_back(tree.path(i));
    return result;
}

// Being a fatal assertion inside a void helper, a failure ends only this function and SetUp goes
// on, with the path in the message.
void makeFolder(const std::string& path) { ASSERT_TRUE(CreateDirectoryW(platform::widen(path).c_str(), nullptr)) << path; }

// Services that cannot search one folder, as a folder the user may not read.
// (The tests run as a user who may read everything, so a real one cannot be had.)
class RefusingServices : public platform::RealServices {
public:
    // Compared as an exact string with the folder readFolder is handed, so it must be spelled as
    // the reader builds it: root, a backslash, then the name.
    std::string refused;
    // The refused folder reports failure as if its listing were denied; every other folder is read
    // from the real disk through the base class.
    bool readFolder(const std::string& folder, platform::FolderId& id, std::vector<platform::FolderItem>& items) override {
        if (folder == refused) return false;
        return RealServices::readFolder(folder, id, items);
    }
};

// The fixture's tree holds six picture files over three levels, and one text file that no reading
// counts. One folder, Закрытая, exists only to be refused.
class PictureCollection : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.file("Картинки");
        makeFolder(root);
        support::writeFile(root + "\\б.jpg", "x");
        support::writeFile(root + "\\А.png", "x");
        support::writeFile(root + "\\заметка.txt", "x");
        makeFolder(root + "\\Лето");
        support::writeFile(root + "\\Лето\\море 1.JPEG", "x");
        makeFolder(root + "\\Лето\\Горы");
        support::writeFile(root + "\\Лето\\Горы\\вершина.tif", "x");
        makeFolder(root + "\\зима");
        support::writeFile(root + "\\зима\\снег.bmp", "x");
        makeFolder(root + "\\Закрытая");
        support::writeFile(root + "\\Закрытая\\тайна.jpg", "x");
    }

    support::TempFolder temp;
    std::string root;
};

// Refusing Закрытая drops тайна.jpg, so five of the six pictures remain. The refusal is counted
// once in unreadableFolders rather than failing the whole reading.
TEST_F(PictureCollection, TheTreeIsWalkedInTheListsOrderPassingOverWhatCannotBeRead) {
    RefusingServices refusing;
    refusing.refused = root + "\\Закрытая";
    const platform::ScopedServices scoped(refusing);
    // The scoped services stay in force until the end of the test, so the bounded readings below
    // also pass through RefusingServices.
    const pictures::TreeReading r = pictures::readTreeNow(root);
    // Sub-folders in the user's collation: "зима" before "Лето".
    EXPECT_EQ(paths(r.tree), (Strings{root + "\\А.png", root + "\\б.jpg", root + "\\зима\\снег.bmp",
                                      root + "\\Лето\\море 1.JPEG", root + "\\Лето\\Горы\\вершина.tif"}));
    EXPECT_EQ(r.unreadableFolders, 1u);
    EXPECT_EQ(r.loopsPassedOver, 0u);
    EXPECT_FALSE(r.pictureBoundReached || r.levelBoundReached);

    // The bounds, on the real disk.
    const pictures::TreeReading small = pictures::readTreeNow(root, {3, 2});
    EXPECT_EQ(small.tree.size(), 3u);
    EXPECT_TRUE(small.pictureBoundReached);
    const pictures::TreeReading shallow = pictures::readTreeNow(root, {100, 1});
    EXPECT_EQ(paths(shallow.tree), (Strings{root + "\\А.png", root + "\\б.jpg"}));
    EXPECT_TRUE(shallow.levelBoundReached);
}

TEST(PictureTreeLoop, ALinkBackIntoTheTreeIsNotWalkedTwice) {
    // The build made tree-loop\Верх\Вниз\назад beside the test program, a
    // link to Верх.
    wchar_t exe[MAX_PATH];
    // The tree-loop folder lies beside the running test program, so its path is built from the
    // module's own file name.
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string top = platform::narrow(std::wstring(exe, n));
    top = top.substr(0, top.find_last_of('\\')) + "\\tree-loop\\Верх";
    // Without the link the test could not show a loop, so it stops here rather than reporting
    // misleading paths.
    ASSERT_NE(GetFileAttributesW(platform::widen(top + "\\Вниз\\назад").c_str()), INVALID_FILE_ATTRIBUTES);
    const pictures::TreeReading r = pictures::readTreeNow(top);
    EXPECT_EQ(paths(r.tree), (Strings{top + "\\а.jpg", top + "\\Вниз\\б.jpg"}));
    // назад leads back to Верх, which is already being walked. The reader counts it once as a loop
    // and lists Верх's pictures a single time.
    EXPECT_EQ(r.loopsPassedOver, 1u);
    EXPECT_FALSE(r.levelBoundReached);
}

TEST_F(PictureCollection, TheReaderWorksOnAThreadOfItsOwn) {
    std::atomic<int> done{0};
    std::atomic<DWORD> thread{0};
    // The callback adds 1 for a reading and 100 for an empty one. The sums below therefore tell
    // how many readings arrived and whether any empty report came.
    pictures::TreeReader reader([&](pictures::TreeReader::Reading reading) {
        thread = GetCurrentThreadId();
        done += reading ? 1 : 100;
    });
    reader.read(root);
    const pictures::TreeReader::Reading reading = reader.wait();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->tree.size(), 6u);
    EXPECT_EQ(done, 1);
    // The callback ran on a thread other than the test's, which waited in wait().
    EXPECT_NE(thread, GetCurrentThreadId());

    // Read again after a change; a reading cancelled at once reports nothing.
    support::writeFile(root + "\\зима\\лёд.gif", "x");
    reader.read(root);
    EXPECT_EQ(reader.wait()->tree.size(), 7u);
    reader.read(root);
    // At most one more reading, finished before the cancel, may add 1, bringing done to 3. An
    // empty report on cancel would add 100 and break the bound.
    reader.cancel();
    EXPECT_LE(done, 3);
}

TEST_F(PictureCollection, TheWatchTellsOfChangesOnceTheyCalm) {
    std::atomic<int> changes{0};
    {
        // The watch lives only in this block, so its destructor runs before the write to 4.jpg
        // below.
        platform::TreeWatch watch(root, [&] { ++changes; }, 200, 5000);
        ASSERT_TRUE(watch.watching());
        // Gives the watch time to be in place before the first write.
        Sleep(100);
        // A storm of three changes: one notice. (Wine tells only of changes
        // in the folder itself, not below it, as Windows does.)
        support::writeFile(root + "\\1.jpg", "x");
        support::writeFile(root + "\\2.jpg", "x");
        MoveFileW(platform::widen(root + "\\2.jpg").c_str(), platform::widen(root + "\\3.jpg").c_str());
        EXPECT_TRUE(support::waitUntil([&] { return changes.load() >= 1; }, std::chrono::seconds(5)));
        // Waiting well past the first notice checks that the three changes did not bring a second
        // one.
        Sleep(600);
        EXPECT_EQ(changes, 1);
    }
    // Gone with its owner: a change now reaches nobody.
    support::writeFile(root + "\\4.jpg", "x");
    Sleep(400);
    EXPECT_EQ(changes, 1);
    // A folder that does not exist yields a watch that reports it is not watching, without
    // throwing.
    platform::TreeWatch nowhere(temp.file("нет такой"), [] {});
    EXPECT_FALSE(nowhere.watching());
}

TEST_F(PictureCollection, TheDeckIsKeptBesideTheProgramAndADamagedOneIsLeftAlone) {
    const std::string file = temp.file("Murvane.deck");
    const pictures::PictureTree tree = pictures::readTreeNow(root).tree;
    std::vector<std::uint64_t> keys;
    // Deck keys come from the paths, in the tree's order. The dealt indices refer back to
    // positions in this vector.
    for (std::size_t i = 0; i < tree.size(); ++i) keys.push_back(pictures::deckKey(tree.path(i)));
    std::uint64_t seeds = 1;
    // Each deck draws a different seed (1, 2, …), so a deck that continues the round cannot owe
    // that to an equal seed.
    auto seed = [&seeds] { return seeds++; };

    pictures::Deck before(pictures::deckOwnerKey(root, true), seed);
    std::vector<std::size_t> shown = before.deal(keys, 2);
    // The save ends with no .tmp file beside the deck.
    ASSERT_TRUE(pictures::saveDeck(before, file));
    EXPECT_FALSE(support::fileExists(file + ".tmp"));

    pictures::Deck after(pictures::deckOwnerKey(root, true), seed);
    ASSERT_TRUE(pictures::loadDeck(after, file));
    EXPECT_EQ(after.dealtThisRound(), 2u);
    // Two cards before the restart and four after cover all six indices exactly once, so the
    // loaded deck continued the saved round.
    for (std::size_t i : after.deal(keys, 4)) shown.push_back(i);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5})) << "the restart went on with the same round";

    // An owner key built with false differs from the saved one, so the file is not taken as this
    // deck's.
    pictures::Deck otherFolder(pictures::deckOwnerKey(root, false), seed);
    EXPECT_FALSE(pictures::loadDeck(otherFolder, file));
    std::string bytes = support::readFile(file);
    // Flipping one bit in the middle byte must be enough for the load to refuse the file.
    bytes[bytes.size() / 2] ^= 0x40;
    support::writeFile(file, bytes);
    pictures::Deck damaged(pictures::deckOwnerKey(root, true), seed);
    EXPECT_FALSE(pictures::loadDeck(damaged, file));
    EXPECT_FALSE(pictures::loadDeck(damaged, temp.file("missing.deck")));
    // The failed loads left the deck untouched, with nothing dealt.
    EXPECT_EQ(damaged.dealtThisRound(), 0u);
}

// The shell's object where it is wanted: it logs SetPosition.
struct PositionShell : platform::DesktopWallpaper {
    std::vector<int>* positions;
    bool refuse;
    PositionShell(std::vector<int>* p, bool r) : positions(p), refuse(r) {}
    bool monitorCount(unsigned& count) override { return count = 1, true; }
    bool monitorId(unsigned, std::string& id) override { return id = "m", true; }
    platform::MonitorState monitorRect(const std::string&, RECT&) override { return platform::MonitorState::Failed; }
    bool setWallpaper(const std::string&, const std::string&) override { return false; }
    bool setPosition(int position) override {
        positions->push_back(position);
        return !refuse;
    }
};

class PlacementServices : public wintest::DesktopRecorder<platform::RealServices> {
public:
    // None gives no shell object, Takes one that accepts the position, and Refuses one that logs
    // it but returns false.
    enum class Shell { None, Takes, Refuses } shell = Shell::None;
    std::vector<int> positions;
    std::unique_ptr<platform::DesktopWallpaper> desktopWallpaper() override {
        if (shell == Shell::None) return nullptr;
        return std::make_unique<PositionShell>(&positions, shell == Shell::Refuses);
    }
};

TEST(Placement, GoesToTheShellWhereItTakesItOtherwiseToTheRegistry) {
    using pictures::Placement;
    using Shell = PlacementServices::Shell;
    struct Case {
        Placement placement;
        Shell shell;
        std::vector<int> positions;
        Strings registry;
    };
    const std::string key = "HKCU\\Control Panel\\Desktop|";
    // In these cases System touches nothing either way. An accepting shell takes the position with
    // no registry write. With no shell or a refusing one, WallpaperStyle and TileWallpaper are
    // written; Tile is the case that shows a refused position falls back to the registry.
    const Case cases[] = {
        {Placement::System, Shell::Takes, {}, {}},
        {Placement::System, Shell::None, {}, {}},
        {Placement::Fill, Shell::Takes, {4}, {}},
        {Placement::Span, Shell::Takes, {5}, {}},
        {Placement::Center, Shell::Takes, {0}, {}},
        {Placement::Fit, Shell::None, {}, {key + "WallpaperStyle|6|create|noflush", key + "TileWallpaper|0|create|noflush"}},
        {Placement::Tile, Shell::Refuses, {1}, {key + "WallpaperStyle|0|create|noflush", key + "TileWallpaper|1|create|noflush"}},
        {Placement::Stretch, Shell::None, {}, {key + "WallpaperStyle|2|create|noflush", key + "TileWallpaper|0|create|noflush"}},
    };
    for (const Case& c : cases) {
        // Fresh services for each case, so positions and registryWrites hold only that case's
        // calls.
        PlacementServices services;
        services.shell = c.shell;
        const platform::ScopedServices scoped(services);
        pictures::applyPlacement(c.placement);
        EXPECT_EQ(services.positions, c.positions) << pictures::placementInfo(c.placement).text;
        EXPECT_EQ(services.registryWrites, c.registry) << pictures::placementInfo(c.placement).text;
    }
    PlacementServices failing;
    // With registry writes failing, the placement throws, and the message names the first value it
    // tried.
    failing.registryWorks = false;
    const platform::ScopedServices scoped(failing);
    try {
        pictures::applyPlacement(Placement::Fill);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'WallpaperStyle'");
    }
}

TEST(Placement, TheRegistryValuesAreWrittenForReal) {
    // Wine has no shell object: the values go to this prefix's registry, and
    // are put back as they were afterwards.
    platform::Services& sys = platform::services();
    // The test relies on there being no shell object, so that applyPlacement must go to the
    // registry.
    ASSERT_FALSE(sys.desktopWallpaper());
    std::string style, tile;
    // The old values, and whether they existed, are read first so the loop at the end can put them
    // back.
    const bool hadStyle = sys.regReadString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "WallpaperStyle", style);
    const bool hadTile = sys.regReadString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "TileWallpaper", tile);
    pictures::applyPlacement(pictures::Placement::Tile);
    std::string now;
    EXPECT_TRUE(sys.regReadString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "WallpaperStyle", now));
    EXPECT_EQ(now, "0");
    EXPECT_TRUE(sys.regReadString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "TileWallpaper", now));
    EXPECT_EQ(now, "1");
    for (const auto& [name, had, value] : {std::tuple<const char*, bool, std::string>{"WallpaperStyle", hadStyle, style},
                                           {"TileWallpaper", hadTile, tile}}) {
        // A value that existed gets its old text back; one that did not is deleted again.
        if (had)
            sys.regWriteString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", name, value, false, false);
        else
            sys.regDeleteValue(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", name);
    }
}

TEST(Quiet, TheSystemsStateOfTheScreenIsHad) {
    // Wine always says "accepts notifications" (5): a timed change goes ahead.
    const int state = platform::services().userNotificationState();
    // A state of 0 is taken as a failed call, not as a state of the screen.
    EXPECT_NE(state, 0) << "the call failed";
    EXPECT_FALSE(pictures::screenIsTaken(state)) << state;
}

}  // namespace
