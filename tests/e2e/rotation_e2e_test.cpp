// The change at start of the real program: with "change" stored on, the entry
// after the stored one becomes the wallpaper bitmap beside the executable and
// the user's wallpaper in the registry, and the list shows it selected.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/text.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::narrow;
using platform::widen;

TEST(RotationE2e, ChangeAtStartAppliesTheEntryAfterTheStoredOne) {
    const char* names[] = {"a.bmp", "b.bmp", "c.bmp"};
    struct Case {
        int stored;
        int shown;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 0}}) {
        SCOPED_TRACE("Selected=" + std::to_string(c.stored));
        support::TempFolder dir;
        support::TempFolder pics;
        std::string bytes[3];
        for (int i = 0; i < 3; ++i) {
            bytes[i] = support::makeBmp(4 + i, 4 + i);  // sizes tell them apart
            e2e::writeFile(pics.file(names[i]), bytes[i]);
        }
        e2e::App app(dir.path());
        const std::string ini = app.iniPath();
        WritePrivateProfileStringA("Option", "change", "1", ini.c_str());
        WritePrivateProfileStringA("Option", "fpath", pics.folder().c_str(),
                                   ini.c_str());
        WritePrivateProfileStringA("Option", "Selected", std::to_string(c.stored).c_str(), ini.c_str());
        e2e::setRegistryWallpaper("before the test");

        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        const std::string bmp = dir.file("murvane.bmp");
        const HWND list = app.control(IDC_FLBOX);
        EXPECT_TRUE(e2e::waitUntil(
            [&] {
                return e2e::fileExists(bmp) && e2e::readFile(bmp) == bytes[c.shown] &&
                       e2e::samePath(e2e::registryWallpaper(), bmp) &&
                       SendMessageW(list, LB_GETCURSEL, 0, 0) == c.shown;
            },
            20s))
            << "bitmap there: " << e2e::fileExists(bmp) << ", registry: " << e2e::registryWallpaper()
            << ", selected: " << SendMessageW(list, LB_GETCURSEL, 0, 0);
        EXPECT_EQ(app.waitForMessageBox(0ms).hwnd, nullptr);

        // Esc closes and saves: the rotation goes on from the picture shown.
        e2e::pressKey(app.mainWindow(), VK_ESCAPE);
        ASSERT_TRUE(app.waitForExit(20s));
        EXPECT_EQ(e2e::iniValue(ini, "Selected"), std::to_string(c.shown));
    }
}

// "Разные картинки на мониторах" stored on where the system has no per-monitor
// wallpaper (Wine has none): the change at start is the one-bitmap change.
TEST(RotationE2e, WithoutTheShellsWallpaperObjectTheMonitorsSwitchChangesNothing) {
    support::TempFolder dir;
    support::TempFolder pics;
    e2e::writeFile(pics.file("a.bmp"), support::makeBmp(4, 4));
    const std::string second = support::makeBmp(5, 9);
    e2e::writeFile(pics.file("b.bmp"), second);
    e2e::App app(dir.path());
    const std::string ini = app.iniPath();
    e2e::writeFile(ini, "[Option]\r\nchange=1\r\nfpath=" + pics.folder() +
                            "\r\nSelected=0\r\n[Monitors]\r\ndifferent=1\r\n");
    e2e::setRegistryWallpaper("before the test");

    app.start();
    ASSERT_NE(app.mainWindow(), nullptr);
    const std::string bmp = dir.file("murvane.bmp");
    EXPECT_TRUE(e2e::waitUntil(
        [&] {
            return e2e::fileExists(bmp) && e2e::readFile(bmp) == second && e2e::samePath(e2e::registryWallpaper(), bmp);
        },
        20s));
    EXPECT_FALSE(e2e::fileExists(dir.file("murvane-2.bmp")));
    EXPECT_EQ(app.waitForMessageBox(0ms).hwnd, nullptr);

    // The switch is kept as it was stored.
    e2e::pressKey(app.mainWindow(), VK_ESCAPE);
    ASSERT_TRUE(app.waitForExit(20s));
    wchar_t value[16] = {};
    GetPrivateProfileStringW(L"Monitors", L"different", L"<missing>", value, 16, widen(ini).c_str());
    EXPECT_EQ(narrow(value), "1");
}

}  // namespace
