// The picture rotation on the real main window: the order of the changes, the
// random deal, what an empty list, a vanished file and a broken picture do,
// and the rotation timer Timer2, which only the start-up routine times.
// The timers, the desktop and the registry are only recorded, never touched.
#include "support/temp_folder.h"
#include "support/win_desktop_recorder.h"
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/wait.h"
#include "ui/application.h"
#include "ui/event.h"
#include "ui/form.h"
#include "win/pictures_test_files.h"
#include "win/started_main_form.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using app::TForm1;
using app::Form1;

namespace {

using platform::narrow;
using platform::widen;
using pictures_test::makeBmp;
using pictures_test::readFile;
using pictures_test::writeFile;

class DesktopServices : public wintest::DesktopServices {
public:
    using wintest::DesktopServices::DesktopServices;

    std::uint32_t millisecondsSinceMidnightUtc() override {
        const std::uint32_t now = clock;
        clock += clockStep;
        return now;
    }

    // What SHQueryUserNotificationState answers: QUNS_ACCEPTS_NOTIFICATIONS
    // unless a test plays a full-screen program (Wine always answers that).
    int userNotificationState() override { return screenState; }

    std::uint32_t clock = 45'296'789;  // 12:34:56.789
    std::uint32_t clockStep = 1;
    int screenState = 5;
};

class Rotation : public wintest::StartedMainForm<DesktopServices> {
protected:
    std::string picsFolder() const { return pics.path().substr(0, pics.path().size() - 1); }
    std::string wallpaperBmp() const { return exe.path() + "murvane.bmp"; }

    // Puts bitmaps of distinct sizes into the picture folder, so that the
    // wallpaper bitmap tells which one was applied.
    void makePictures(const std::vector<std::string>& names) {
        int size = 4;
        for (const std::string& name : names) {
            writeFile(pics.path() + name, makeBmp(size, size));
            ++size;
        }
    }

    // Stores the keys (the picture folder as fpath) and creates the main window,
    // whose construction runs the start-up routine.
    void start(std::vector<std::pair<std::string, std::string>> keys) {
        DeleteFileW(widen(wallpaperBmp()).c_str());
        services.wallpapers.clear();
        services.registryWrites.clear();
        startWith(picsFolder(), std::move(keys));
    }

    // The picture now in the wallpaper bitmap, by its content; "" when none.
    std::string applied() const {
        if (!pictures_test::exists(wallpaperBmp())) return "";
        const std::string bytes = readFile(wallpaperBmp());
        for (int i = 0; i < form->FLBox.count(); ++i) {
            const std::string path = pics.path() + form->FLBox.item(i);
            if (pictures_test::exists(path) && readFile(path) == bytes) return form->FLBox.item(i);
        }
        return "?";
    }

    support::TempFolder pics;
};

TEST_F(Rotation, TimerPeriodComesFromTheMinutesWhenAPictureIsSelected) {
    makePictures({"a.bmp", "b.bmp"});
    struct Case {
        const char* min;
        const char* selected;
        bool runs;
        UINT period;
    };
    const Case cases[] = {
        {"20", "0", true, 1'200'000}, {"1", "1", true, 60'000},     {"720", "0", true, 43'200'000},
        {"0", "0", true, 60'000},     {"999", "0", true, 43'200'000}, {"20", "-1", false, 0},
        {"20", "7", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("min=") + c.min + " Selected=" + c.selected);
        start({{"changetime", "1"}, {"min", c.min}, {"Selected", c.selected}});
        EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
        EXPECT_EQ(form->Timer2.enabled(), c.runs);
        const auto calls = timerCalls(form->Timer2);
        if (c.runs) {
            EXPECT_EQ(form->Timer2.interval(), c.period);
            ASSERT_FALSE(calls.empty());
            EXPECT_TRUE(calls.back().set);
            EXPECT_EQ(calls.back().milliseconds, c.period);
        } else {
            EXPECT_TRUE(calls.empty() || !calls.back().set);
        }
        EXPECT_EQ(services.wallpapers.size(), 0u);
    }

    // The stored entry's file deleted since the last run: the list is shorter
    // and nothing is selected.
    ASSERT_TRUE(DeleteFileW(widen(pics.path() + "b.bmp").c_str()));
    start({{"changetime", "1"}, {"min", "20"}, {"Selected", "1"}});
    EXPECT_EQ(form->FLBox.itemIndex(), -1);
    EXPECT_FALSE(form->Timer2.enabled());
}

TEST_F(Rotation, TickAppliesTheNextPictureAndTheTimerKeepsItsPeriod) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    start({{"changetime", "1"}, {"min", "20"}, {"Selected", "0"}});
    ASSERT_TRUE(form->Timer2.enabled());
    const std::size_t mark = services.timerCalls.size();

    form->Timer2.tick();
    EXPECT_EQ(form->FLBox.itemIndex(), 1);
    EXPECT_EQ(applied(), "b.bmp");
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{wallpaperBmp()});
    EXPECT_EQ(services.registryWallpapers(), std::vector<std::string>{wallpaperBmp()});
    EXPECT_EQ(form->text(), "Murvane  ver 1.1  -  b.bmp");

    // The tray menu's change does not move the timer either.
    form->N_ChangeClick(&form->N_Change);
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(applied(), "c.bmp");
    EXPECT_EQ(services.wallpapers.size(), 2u);

    EXPECT_TRUE(timerCalls(form->Timer2, mark).empty());
    EXPECT_TRUE(form->Timer2.enabled());
    EXPECT_EQ(form->Timer2.interval(), 1'200'000u);
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

TEST_F(Rotation, ApplyChangesOnceMoreAndStartsAFreshPeriod) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    start({{"change", "1"}, {"changetime", "1"}, {"min", "20"}, {"Selected", "0"}});
    // The change at start takes the entry after the stored one.
    EXPECT_EQ(form->FLBox.itemIndex(), 1);
    EXPECT_EQ(applied(), "b.bmp");
    ASSERT_TRUE(form->Timer2.enabled());
    const std::size_t mark = services.timerCalls.size();

    form->Pan_AplyClick(&form->Pan_Aply);
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(applied(), "c.bmp");
    EXPECT_EQ(services.wallpapers.size(), 2u);
    // The rotation was stopped and started again: a full new period.
    const auto calls = timerCalls(form->Timer2, mark);
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.front().set);
    EXPECT_TRUE(calls.back().set);
    EXPECT_EQ(calls.back().milliseconds, 1'200'000u);
    EXPECT_TRUE(form->Timer2.enabled());
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

TEST_F(Rotation, SequentialChangesFollowTheListAndWrapAround) {
    makePictures({"a.bmp", "B.bmp", "c.bmp"});
    struct Case {
        const char* selected;
        std::vector<int> then;
    };
    const Case cases[] = {
        {"-1", {0, 1, 2, 0}},
        {"0", {1, 2, 0, 1}},
        {"2", {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Selected=") + c.selected);
        start({{"Selected", c.selected}});
        for (int expected : c.then) {
            form->N_ChangeClick(nullptr);
            EXPECT_EQ(form->FLBox.itemIndex(), expected);
            EXPECT_EQ(applied(), form->FLBox.item(expected));
        }
        EXPECT_EQ(services.wallpapers.size(), c.then.size());
        EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    }
}

TEST_F(Rotation, OneEntryIsAppliedAgainAtEveryChange) {
    makePictures({"only.bmp"});
    for (const char* random : {"0", "1"}) {
        SCOPED_TRACE(std::string("random=") + random);
        start({{"random", random}, {"Selected", "0"}});
        for (std::size_t n = 1; n <= 3; ++n) {
            form->N_ChangeClick(nullptr);
            EXPECT_EQ(form->FLBox.itemIndex(), 0);
            EXPECT_EQ(applied(), "only.bmp");
            EXPECT_EQ(services.wallpapers.size(), n);
        }
    }
}

TEST_F(Rotation, EmptyListChangesNothing) {
    for (const char* random : {"0", "1"}) {
        SCOPED_TRACE(std::string("random=") + random);
        start({{"random", random}});
        ASSERT_EQ(form->FLBox.count(), 0);
        const std::string caption = form->text();
        form->N_ChangeClick(nullptr);
        systemTick(form->Timer2);
        EXPECT_EQ(form->FLBox.itemIndex(), -1);
        EXPECT_EQ(form->text(), caption);
        EXPECT_TRUE(services.wallpapers.empty());
        EXPECT_FALSE(pictures_test::exists(wallpaperBmp()));
        EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    }
}

TEST_F(Rotation, VanishedFileIsPassedSilently) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    start({{"Selected", "0"}});
    ASSERT_TRUE(DeleteFileW(widen(pics.path() + "b.bmp").c_str()));

    form->N_ChangeClick(nullptr);
    EXPECT_EQ(form->FLBox.itemIndex(), 1);
    EXPECT_TRUE(services.wallpapers.empty());
    EXPECT_FALSE(pictures_test::exists(wallpaperBmp()));
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});

    form->N_ChangeClick(nullptr);
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(applied(), "c.bmp");
}

TEST_F(Rotation, ATickPassesOverADamagedPictureNamesItOnceAndAChangeByHandStillFails) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    writeFile(pics.path() + "b.bmp", "not a bitmap");
    start({{"changetime", "1"}, {"min", "5"}, {"Selected", "0"}});
    ASSERT_TRUE(form->Timer2.enabled());
    const std::size_t mark = services.timerCalls.size();
    const std::string damaged = form->FLBox.folder() + "\\b.bmp";

    // Nobody asked for this change: b.bmp is passed over, c.bmp shown, and
    // the message naming b.bmp comes once the tick is done.
    systemTick(form->Timer2);
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(applied(), "c.bmp");
    EXPECT_EQ(services.wallpapers.size(), 1u);
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    wintest::pump();
    EXPECT_EQ(wintest::recordedErrors(),
              std::vector<std::string>{"Картинка пропущена, её не удалось показать:\n" + damaged +
                                       " (Bitmap image is not valid)"});

    // The next round passes it by without trying it or naming it again.
    systemTick(form->Timer2);
    EXPECT_EQ(applied(), "a.bmp");
    systemTick(form->Timer2);
    EXPECT_EQ(applied(), "c.bmp");
    wintest::pump();
    EXPECT_EQ(wintest::recordedErrors().size(), 1u);
    EXPECT_TRUE(form->Timer2.enabled());
    EXPECT_TRUE(timerCalls(form->Timer2, mark).empty());

    // Asked for from the tray: the change stops at b.bmp with its own message.
    ui::runEvent([&] { form->N_ChangeClick(nullptr); });
    EXPECT_EQ(applied(), "a.bmp");
    ui::runEvent([&] { form->N_ChangeClick(nullptr); });
    EXPECT_EQ(form->FLBox.itemIndex(), 1);
    EXPECT_EQ(applied(), "a.bmp");
    wintest::pump();
    EXPECT_EQ(wintest::recordedErrors(),
              (std::vector<std::string>{"Картинка пропущена, её не удалось показать:\n" + damaged +
                                            " (Bitmap image is not valid)",
                                        "Bitmap image is not valid"}));

    // The change at start passes over it too.
    start({{"change", "1"}, {"Selected", "0"}});
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(applied(), "c.bmp");
    wintest::recordedErrors().clear();
    wintest::pump();
    EXPECT_EQ(wintest::recordedErrors().size(), 1u);
}

TEST_F(Rotation, AFailingStartStillStartsTheTimer) {
    // The stored picture cannot be previewed: the message comes, and the
    // periodic change runs all the same.
    struct Case {
        const char* broken;
        const char* change;
        int selectedAfter;
    };
    const Case cases[] = {{"a.bmp", "0", 0}, {"a.bmp", "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.broken) + " broken, change=" + c.change);
        makePictures({"a.bmp", "b.bmp", "c.bmp"});
        writeFile(pics.path() + c.broken, "not a bitmap");
        wintest::recordedErrors().clear();
        start({{"change", c.change}, {"changetime", "1"}, {"min", "3"}, {"Selected", "0"}});
        EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{"Bitmap image is not valid"});
        EXPECT_EQ(form->FLBox.itemIndex(), c.selectedAfter);
        EXPECT_TRUE(services.wallpapers.empty());
        ASSERT_TRUE(form->Timer2.enabled());
        EXPECT_EQ(form->Timer2.interval(), 180'000u);

        // The next tick goes on past the broken picture.
        systemTick(form->Timer2);
        EXPECT_EQ(form->FLBox.itemIndex(), c.selectedAfter + 1);
        EXPECT_EQ(services.wallpapers.size(), 1u);
    }
}

TEST_F(Rotation, PicturesPassedOverWhileTheMessageIsOpenOpenNoSecondBox) {
    // The program's application object: errors become boxes through the services.
    ui::Application app;
    app.setTitle(help::kApplicationTitle);
    makePictures({"0.bmp", "a.bmp", "b.bmp", "c.jpe", "d.bmp"});
    writeFile(pics.path() + "a.bmp", "not a bitmap");
    start({{"changetime", "1"}, {"min", "1"}, {"Selected", "0"}});
    ASSERT_TRUE(services.boxes.empty());

    // Ticks keep coming while the message is open; what they pass over waits for it.
    int open = 0;
    int mostOpen = 0;
    services.whileBoxOpen = [&] {
        ++open;
        mostOpen = std::max(mostOpen, open);
        if (services.boxes.size() == 1) {
            systemTick(form->Timer2);  // c.JPE passed over
            EXPECT_EQ(applied(), "d.bmp");
            wintest::pump();
        }
        --open;
    };
    systemTick(form->Timer2);  // a.bmp passed over
    EXPECT_EQ(applied(), "b.bmp");
    wintest::pump();
    EXPECT_EQ(mostOpen, 1);
    ASSERT_EQ(services.boxes.size(), 2u);
    const std::string folder = form->FLBox.folder();
    EXPECT_EQ(services.boxes[0].text,
              "Картинка пропущена, её не удалось показать:\n" + folder + "\\a.bmp (Bitmap image is not valid)");
    EXPECT_EQ(services.boxes[1].text, "Картинка пропущена, её не удалось показать:\n" + folder +
                                          "\\c.jpe (Unknown picture file extension (.jpe))");
    services.whileBoxOpen = nullptr;
    Form1 = nullptr;
    form.reset();
}

TEST_F(Rotation, RandomDealsEveryPictureOnceARoundAndTheDeckOutlivesARestart) {
    makePictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    const std::string deckFile = exe.path() + "Murvane.deck";
    start({{"Selected", "0"}});
    form->N_ChangeClick(nullptr);
    EXPECT_FALSE(pictures_test::exists(deckFile)) << "no deck without \"Случайная картинка\"";

    // A clock that stands still, as one that moves: each round of four
    // changes shows every picture once, and no picture twice in a row.
    start({{"random", "1"}, {"Selected", "0"}});
    for (std::uint32_t step : {0u, 1u}) {
        services.clockStep = step;
        std::string last;
        for (int round = 0; round < 5; ++round) {
            std::set<std::string> shown;
            for (int i = 0; i < 4; ++i) {
                form->N_ChangeClick(nullptr);
                const std::string now = applied();
                EXPECT_EQ(form->FLBox.item(form->FLBox.itemIndex()), now) << "the selection follows";
                EXPECT_NE(now, last) << "step " << step << " round " << round;
                shown.insert(last = now);
            }
            EXPECT_EQ(shown.size(), 4u) << "step " << step << " round " << round;
        }
    }
    EXPECT_TRUE(pictures_test::exists(deckFile));

    // A restart mid-round goes on with the same round.
    std::set<std::string> shown;
    form->N_ChangeClick(nullptr);
    shown.insert(applied());
    start({{"random", "1"}, {"Selected", "0"}});
    for (int i = 0; i < 3; ++i) {
        form->N_ChangeClick(nullptr);
        EXPECT_TRUE(shown.insert(applied()).second) << applied() << " came again within the round";
    }
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

// "Картинки из вложенных папок": a tree with Cyrillic names.
class Subfolders : public Rotation {
protected:
    // The tree's pictures in the order of the walk, bitmaps of distinct sizes.
    void makeTree() {
        for (const char* folder : {"Лето", "Лето\\Горы", "зима"})
            ASSERT_TRUE(CreateDirectoryW(widen(pics.path() + folder).c_str(), nullptr));
        int size = 4;
        for (const std::string& path : walk()) writeFile(path, makeBmp(size, size)), ++size;
    }
    std::vector<std::string> walk() const {
        return {pics.path() + "А.bmp", pics.path() + "б.bmp", pics.path() + "зима\\снег.bmp",
                pics.path() + "Лето\\море 1.bmp", pics.path() + "Лето\\Горы\\вершина.bmp"};
    }
    // The picture of the walk now in the wallpaper bitmap.
    std::string shown() const {
        if (!pictures_test::exists(wallpaperBmp())) return "";
        const std::string bytes = readFile(wallpaperBmp());
        for (const std::string& path : walk())
            if (readFile(path) == bytes) return path.substr(pics.path().size());
        return "?";
    }
    // Handles the window's messages until the tree has been read.
    bool treeRead() {
        return support::waitUntil([&] {
            wintest::pump();
            return form->changer.tree() != nullptr;
        });
    }
    std::string hint() const { return narrow(form->RxTray.tooltip()); }
    // [Library] subfolders= of the settings file.
    std::string storedSwitch() const {
        wchar_t text[16] = {};
        GetPrivateProfileStringW(L"Library", L"subfolders", L"<missing>", text, 16, widen(iniPath()).c_str());
        return narrow(text);
    }
};

TEST_F(Subfolders, ChangesWalkTheWholeTreeAndTheListKeepsTheFoldersOwn) {
    makeTree();
    libraryKeys = {{"subfolders", "1"}};
    start({{"Selected", "0"}});
    EXPECT_TRUE(form->N_Subfolders.checked);
    ASSERT_EQ(form->FLBox.count(), 2);
    // The window does not wait for the tree: the hint tells of the reading.
    EXPECT_EQ(hint(), "Murvane  ver 1.1 — читаю вложенные папки");
    ASSERT_TRUE(treeRead());
    EXPECT_EQ(hint(), "Murvane  ver 1.1 — 5 картинок");

    // Next walks into the sub-folders in name order, depth first, and round.
    struct Step {
        const char* shown;
        int selected;  // the list's selection: it moves only to the folder's own pictures
        const char* caption;
    };
    const Step steps[] = {{"б.bmp", 1, "б.bmp"},
                          {"зима\\снег.bmp", 1, "снег.bmp"},
                          {"Лето\\море 1.bmp", 1, "море 1.bmp"},
                          {"Лето\\Горы\\вершина.bmp", 1, "вершина.bmp"},
                          {"А.bmp", 0, "А.bmp"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        form->N_ChangeClick(nullptr);
        EXPECT_EQ(shown(), step.shown);
        EXPECT_EQ(form->FLBox.itemIndex(), step.selected);
        EXPECT_EQ(form->text(), std::string("Murvane  ver 1.1  -  ") + step.caption) << "the preview shows it";
        EXPECT_EQ(form->SBar1.panelText(2).find("???"), std::string::npos) << "the size of a sub-folder's picture";
    }
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});

    // A picture added below is found once the watch has seen it (Wine tells
    // of changes in the folder itself only), and the settings keep the switch.
    writeFile(pics.path() + "в.bmp", makeBmp(20, 20));
    EXPECT_TRUE(support::waitUntil([&] {
        wintest::pump();
        return form->changer.tree()->tree.size() == 6;
    }, std::chrono::seconds(15)));
    EXPECT_EQ(hint(), "Murvane  ver 1.1 — 6 картинок");
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_EQ(storedSwitch(), "1");

    // Off: the list's own pictures only, as ever, and the plain hint.
    form->N_SubfoldersClick(&form->N_Subfolders);
    EXPECT_EQ(hint(), "Murvane  ver 1.1");
    for (const char* expected : {"б.bmp", "А.bmp", "б.bmp"}) {
        form->N_ChangeClick(nullptr);
        EXPECT_EQ(form->FLBox.item(form->FLBox.itemIndex()), expected);
    }
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_EQ(storedSwitch(), "0");
}

TEST_F(Subfolders, TheChangeAtStartWaitsForTheTree) {
    // The folder has no picture of its own: with the sub-folders on, the
    // change at start and the rotation run all the same, once the tree is read.
    ASSERT_TRUE(CreateDirectoryW(widen(pics.path() + "Папка").c_str(), nullptr));
    writeFile(pics.path() + "Папка\\один.bmp", makeBmp(5, 5));
    writeFile(pics.path() + "Папка\\два.bmp", makeBmp(6, 6));
    libraryKeys = {{"subfolders", "1"}};
    start({{"change", "1"}, {"changetime", "1"}, {"min", "2"}});
    EXPECT_EQ(form->FLBox.count(), 0);
    EXPECT_TRUE(services.wallpapers.empty()) << "no change before the tree is read";
    EXPECT_TRUE(form->Timer2.enabled());
    ASSERT_TRUE(treeRead());
    EXPECT_EQ(services.wallpapers.size(), 1u);
    EXPECT_EQ(readFile(wallpaperBmp()), readFile(pics.path() + "Папка\\два.bmp"));
    EXPECT_EQ(form->text(), "Murvane  ver 1.1  -  два.bmp");
    EXPECT_EQ(hint(), "Murvane  ver 1.1 — 2 картинки");

    // Without the sub-folders nothing changes at start in such a folder, as ever.
    libraryKeys.clear();
    start({{"change", "1"}, {"changetime", "1"}, {"min", "2"}});
    wintest::pump();
    EXPECT_TRUE(services.wallpapers.empty());
    EXPECT_FALSE(form->Timer2.enabled());
    EXPECT_EQ(hint(), "Murvane  ver 1.1");
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    // A settings file that never had the switch is saved without it.
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_EQ(storedSwitch(), "<missing>");
}

TEST_F(Subfolders, RandomDealsEveryPictureOfTheTreeOnceARound) {
    makeTree();
    libraryKeys = {{"subfolders", "1"}};
    start({{"random", "1"}, {"Selected", "0"}});
    // A command from outside before the tree is read waits for it.
    form->perform(app::Command::Random, std::string(), true);
    EXPECT_TRUE(services.wallpapers.empty());
    ASSERT_TRUE(treeRead());
    ASSERT_EQ(services.wallpapers.size(), 1u);
    std::set<std::string> round{shown()};
    for (int i = 1; i < 5; ++i) {
        form->N_ChangeClick(nullptr);
        EXPECT_TRUE(round.insert(shown()).second) << shown() << " came again within the round";
    }
    EXPECT_EQ(round.size(), 5u);
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

// "Не менять во время игр и презентаций": a timed change waits while
// Windows says a full-screen program or a presentation has the screen (busy 2,
// Direct3D 3, presentation 4; not "app" 7, which an open Start menu gives),
// looks again every 5 seconds, and comes once the screen is free. No change
// takes the focus from the program that has it.
TEST_F(Rotation, ATimedChangeWaitsWhileTheScreenIsTakenAndComesOnceItIsFree) {
    makePictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp", "g.bmp", "h.bmp"});
    start({{"changetime", "1"}, {"min", "20"}, {"Selected", "0"}});
    ASSERT_TRUE(form->N_Quiet.checked);
    // Another window has the focus, as a game would.
    ui::Form game;
    ui::FormArgs args;
    args.clientWidth = 200;
    args.clientHeight = 100;
    args.caption = "game";
    game.create(args);
    game.show();
    SetForegroundWindow(game.handle());
    SetFocus(game.handle());
    ASSERT_EQ(GetActiveWindow(), game.handle());

    struct Case {
        int state;
        bool waits;
    };
    for (const Case c : {Case{2, true}, Case{3, true}, Case{4, true}, Case{7, false}, Case{5, false}, Case{0, false}}) {
        SCOPED_TRACE(c.state);
        services.screenState = c.state;
        const std::string before = applied();
        const std::size_t mark = services.timerCalls.size();
        form->Timer2.tick();
        EXPECT_EQ(applied() == before, c.waits) << applied();
        EXPECT_EQ(form->Timer3.enabled(), c.waits);
        if (c.waits) {
            const auto calls = timerCalls(form->Timer3, mark);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_TRUE(calls[0].set);
            EXPECT_EQ(calls[0].milliseconds, 5000u);
            // Still taken at the next look, and at the next period: it waits on, once.
            form->Timer3.tick();
            form->Timer2.tick();
            EXPECT_EQ(applied(), before);
            EXPECT_TRUE(form->Timer3.enabled());
            services.screenState = 5;
            form->Timer3.tick();
            EXPECT_NE(applied(), before);
            EXPECT_FALSE(form->Timer3.enabled());
            const std::string after = applied();
            form->Timer3.tick();  // a look that was already under way changes nothing more
            EXPECT_EQ(applied(), after);
        }
        EXPECT_EQ(GetActiveWindow(), game.handle());
        EXPECT_EQ(GetFocus(), game.handle());
    }
    EXPECT_TRUE(form->Timer2.enabled());
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

TEST_F(Rotation, WhatTheUserAsksForNeverWaitsAndServesTheWaitingChange) {
    makePictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    start({{"changetime", "1"}, {"min", "20"}, {"Selected", "0"}});
    services.screenState = 3;
    form->Timer2.tick();
    ASSERT_TRUE(form->Timer3.enabled());
    EXPECT_EQ(applied(), "");

    form->N_ChangeClick(&form->N_Change);  // the tray; a key and a command come the same way
    EXPECT_EQ(applied(), "b.bmp");
    EXPECT_FALSE(form->Timer3.enabled());
    services.screenState = 5;
    form->Timer3.tick();
    EXPECT_EQ(applied(), "b.bmp") << "the waiting change was served";

    services.screenState = 4;
    form->FLBox.setItemIndex(3);
    form->Pan_ChangClick(&form->Pan_Chang);
    EXPECT_EQ(applied(), "d.bmp");
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

TEST_F(Rotation, TheQuietSwitchTurnedOffChangesAtOnceAndIsStoredOnlyOnceChanged) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    start({{"changetime", "1"}, {"min", "20"}, {"Selected", "0"}});
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_EQ(readFile(iniPath()).find("[Library]"), std::string::npos) << readFile(iniPath());

    // Turned off while a change waits: the change comes at the next look.
    services.screenState = 3;
    form->Timer2.tick();
    ASSERT_TRUE(form->Timer3.enabled());
    form->N_Quiet.click();
    EXPECT_FALSE(form->N_Quiet.checked);
    form->Timer3.tick();
    EXPECT_EQ(applied(), "b.bmp");
    EXPECT_FALSE(form->Timer3.enabled());
    form->Timer2.tick();
    EXPECT_EQ(applied(), "c.bmp");
    EXPECT_FALSE(form->Timer3.enabled());

    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Library]\r\nquiet=0\r\n"), std::string::npos) << readFile(iniPath());
    Form1 = nullptr;
    form.reset();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    EXPECT_FALSE(form->N_Quiet.checked);
    form->N_Quiet.click();
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Library]\r\nquiet=1\r\n"), std::string::npos) << readFile(iniPath());
}

}  // namespace
