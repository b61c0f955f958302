// One copy of the real program per folder: a second start from the same folder
// (by any path) brings the first copy's window forward and ends without
// saving; copies in other folders run side by side; a first copy that cannot
// be reached is waited for, and never run beside.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/handles.h"
#include "platform/single_copy.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::widen;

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
    ASSERT_TRUE(e2e::startedUp(first));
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
    ASSERT_TRUE(e2e::startedUp(a));
    b.start();
    ASSERT_TRUE(e2e::startedUp(b));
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

TEST(SingleCopyE2e, ACopyThatCannotReachTheFirstNeverRunsBesideItAndSaysSo) {
    support::TempFolder dir;
    // The folder's mutex owned by something that answers no one, as a first
    // copy busy for long, or hung, would own it.
    const platform::KernelHandle held(CreateMutexW(nullptr, TRUE, platform::folderMutexName(dir.path()).c_str()));
    ASSERT_TRUE(held);
    e2e::App app{dir.path()};
    e2e::storeValue(app.iniPath(), "min", "44");
    const std::string settings = e2e::readFile(app.iniPath());
    app.start("");
    const auto started = std::chrono::steady_clock::now();
    bool windowSeen = false;
    while (!app.waitForExit(20ms)) {
        if (!app.topLevelWindows(true).empty()) windowSeen = true;
        ASSERT_LT(std::chrono::steady_clock::now() - started, 40s);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, 14s) << "it waits for an answer first";
    EXPECT_EQ(app.exitCode(), 1u);
    EXPECT_NE(app.errors().find("не ответила"), std::string::npos);
    EXPECT_FALSE(windowSeen);
    EXPECT_EQ(e2e::readFile(app.iniPath()), settings);
    ReleaseMutex(held.get());
}

// Wine's drive Z: is the root of the file system, so every folder has a
// second path there: a start through it is a start from the same folder.
std::string secondPathOf(const std::string& folder) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return std::string();
    char* name = unixName(widen(folder).c_str());
    if (!name) return std::string();
    std::string path = std::string("Z:") + name;
    HeapFree(GetProcessHeap(), 0, name);
    for (char& c : path)
        if (c == '/') c = '\\';
    if (path.back() != '\\') path += '\\';
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? path : std::string();
}

TEST(SingleCopyE2e, AStartThroughAnotherPathToTheSameFolderIsASecondStart) {
    support::TempFolder dir;
    const std::string twinPath = secondPathOf(dir.path());
    if (twinPath.empty()) GTEST_SKIP() << "no second path to the folder here";
    e2e::App first{dir.path()};
    e2e::storeValue(first.iniPath(), "hide", "1");
    first.start();
    ASSERT_TRUE(e2e::startedUp(first));
    HWND main = first.mainWindow();
    ASSERT_NE(main, nullptr);

    e2e::App twin{twinPath};
    twin.start();
    ASSERT_TRUE(twin.waitForExit(20s)) << "the start through " << twinPath << " ran a second copy";
    EXPECT_EQ(twin.exitCode(), 0u);
    EXPECT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }, 5s));
    closeWithEsc(first);
}

}  // namespace
