// One copy of the real program per folder: a second start from the same folder
// brings the first copy's window forward and ends without saving; copies in
// other folders run side by side; a first copy that cannot be reached is not
// waited for.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/handles.h"
#include "platform/single_copy.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// Waits until the start-up routine has run: it gives the tray icon its hint.
bool startedUp(const e2e::App& app) {
    return e2e::waitUntil(
        [&] {
            for (HWND w : app.topLevelWindows(false))
                if (e2e::className(w) == "MurvaneTrayIcon" && e2e::windowText(w) == "Murvane  ver 1.1") return true;
            return false;
        },
        20s);
}

void closeWithEsc(e2e::App& app) {
    e2e::pressKey(app.control(IDC_CB_RANDOM), VK_ESCAPE);
    ASSERT_TRUE(app.waitForExit(15s));
}

TEST(SingleCopyE2e, ASecondStartShowsTheFirstCopyHiddenInTheTrayAndEnds) {
    support::TempFolder dir;
    e2e::App first{dir.path()};
    e2e::storeValue(first.iniPath(), "hide", "1");
    e2e::storeValue(first.iniPath(), "min", "33");
    e2e::storeValue(first.iniPath(), "fpath", dir.folder());
    first.start();
    ASSERT_TRUE(startedUp(first));
    HWND main = first.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(IsWindowVisible(main));
    const std::string settings = e2e::readFile(first.iniPath());

    e2e::App second{dir.path()};
    second.start();
    ASSERT_TRUE(second.waitForExit(10s));
    EXPECT_EQ(second.exitCode(), 0u);
    EXPECT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }, 5s));
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_TRUE(first.running());
    // The second copy saved nothing.
    EXPECT_EQ(e2e::readFile(first.iniPath()), settings);

    // A third start while the window shows: the same, and the first copy goes on.
    e2e::App third{dir.path()};
    third.start();
    ASSERT_TRUE(third.waitForExit(10s));
    EXPECT_EQ(third.exitCode(), 0u);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(IsWindowVisible(main));

    closeWithEsc(first);
    EXPECT_EQ(e2e::iniValue(first.iniPath(), "min"), "33");
}

TEST(SingleCopyE2e, CopiesInDifferentFoldersRunSideBySide) {
    support::TempFolder dirA, dirB;
    e2e::App a{dirA.path()};
    e2e::App b{dirB.path()};
    e2e::storeValue(a.iniPath(), "min", "11");
    e2e::storeValue(b.iniPath(), "min", "22");
    a.start();
    ASSERT_TRUE(startedUp(a));
    b.start();
    ASSERT_TRUE(startedUp(b));
    ASSERT_NE(a.mainWindow(), nullptr);
    ASSERT_NE(b.mainWindow(), nullptr);
    Sleep(1500);
    EXPECT_TRUE(a.running());
    EXPECT_TRUE(b.running());
    EXPECT_TRUE(IsWindowVisible(a.mainWindow()));
    EXPECT_TRUE(IsWindowVisible(b.mainWindow()));

    closeWithEsc(a);
    closeWithEsc(b);
    EXPECT_EQ(e2e::iniValue(a.iniPath(), "min"), "11");
    EXPECT_EQ(e2e::iniValue(b.iniPath(), "min"), "22");
}

TEST(SingleCopyE2e, ACopyThatCannotReachTheFirstStartsNormally) {
    support::TempFolder dir;
    // The folder's mutex held by something that answers no one (as a first
    // copy that hangs would).
    const platform::KernelHandle held(CreateMutexW(nullptr, FALSE, platform::folderMutexName(dir.path()).c_str()));
    ASSERT_TRUE(held);
    e2e::App app{dir.path()};
    e2e::storeValue(app.iniPath(), "min", "44");
    app.start();
    ASSERT_TRUE(startedUp(app));
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }, 5s));
    closeWithEsc(app);
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "min"), "44");
}

}  // namespace
