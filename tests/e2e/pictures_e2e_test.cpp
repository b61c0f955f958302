// The picture browser and the wallpaper, driven from outside the real program:
// a stored folder with pictures, a user's click on a picture and on "Поместить
// картинку на Рабочий стол", and what lands on disk and in the registry.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/text.h"
#include "support/picture_files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;
using platform::narrow;
using platform::widen;

// A user's left click on line index of a list box.
void clickLine(HWND list, int index) {
    const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const LPARAM at = MAKELPARAM(20, index * height + height / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
}

class PicturesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        pics = exeDir.file("pictures");
        CreateDirectoryW(widen(pics).c_str(), nullptr);
        writeFile(pics + "\\sunset.jpg", support::makeJpeg(320, 240));
        writeFile(pics + "\\tiles.bmp", support::makeBmp(64, 48));
        writeFile(app.iniPath(), "[Option]\r\nfpath=" + pics + "\r\nSelected=-1\r\n");
        e2e::setRegistryWallpaper("C:\\before.bmp");
    }

    // Starts the program and selects the JPEG as a user would.
    void startAndSelectJpeg() {
        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        HWND list = app.control(IDC_FLBOX);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }));
        clickLine(list, 0);  // "sunset.jpg" sorts before "tiles.bmp"
        ASSERT_TRUE(waitUntil([&] { return windowText(app.mainWindow()) == "Murvane  ver 1.1  -  sunset.jpg"; }));
    }

    support::TempFolder exeDir;
    App app{exeDir.path()};
    std::string pics;
};

TEST_F(PicturesEndToEnd, AppliedPictureIsRecordedAsTheUsersWallpaper) {
    ASSERT_NO_FATAL_FAILURE(startAndSelectJpeg());
    click(app.control(IDC_PAN_CHANG));
    const std::string bitmap = exeDir.path() + "murvane.bmp";
    ASSERT_TRUE(waitUntil([&] { return e2e::registryWallpaper() == bitmap; })) << e2e::registryWallpaper();
    const std::string written = readFile(bitmap);
    EXPECT_EQ(support::bmpBitCount(written), 24);
    EXPECT_EQ(written.size(), 54u + 960u * 240u);
}

TEST_F(PicturesEndToEnd, UnwritableBitmapIsReportedAndKeptWhole) {
    const std::string bitmap = exeDir.path() + "murvane.bmp";
    const std::string old = support::makeBmp(8, 8);
    writeFile(bitmap, old);
    SetFileAttributesW(widen(bitmap).c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(widen(exeDir.path()).c_str(), FILE_ATTRIBUTE_READONLY);

    ASSERT_NO_FATAL_FAILURE(startAndSelectJpeg());
    click(app.control(IDC_PAN_CHANG));
    MessageBoxInfo box = app.waitForMessageBox();
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.caption, "Murvane  ver 1.1");
    EXPECT_EQ(box.text, "Cannot create file " + bitmap + ".");
    dismissMessageBox(box.hwnd);

    EXPECT_EQ(readFile(bitmap), old);
    EXPECT_FALSE(support::temporaryFileLeft(bitmap));
    EXPECT_EQ(e2e::registryWallpaper(), "C:\\before.bmp");
    EXPECT_TRUE(app.running());
    SetFileAttributesW(widen(exeDir.path()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(PicturesEndToEndSelf, TheWallpaperBitmapItselfIsAppliedAgainUnchanged) {
    // Browsing to the program's own folder lists its wallpaper bitmap; applying
    // it copies the file onto itself, which fails silently, and the rest goes on.
    support::TempFolder exeDir;
    App app{exeDir.path()};
    const std::string bitmap = exeDir.path() + "murvane.bmp";
    const std::string old = support::makeBmp(6, 6);
    writeFile(bitmap, old);
    writeFile(app.iniPath(), "[Option]\r\nfpath=" + exeDir.folder() +
                                 "\r\nSelected=0\r\n");
    e2e::setRegistryWallpaper("C:\\before.bmp");

    app.start();
    ASSERT_NE(app.mainWindow(), nullptr);
    HWND list = app.control(IDC_FLBOX);
    ASSERT_TRUE(waitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return windowText(app.mainWindow()) == "Murvane  ver 1.1  -  murvane.bmp"; }))
        << windowText(app.mainWindow());
    click(app.control(IDC_PAN_CHANG));
    ASSERT_TRUE(waitUntil([&] { return e2e::registryWallpaper() == bitmap; })) << e2e::registryWallpaper();
    EXPECT_EQ(app.waitForMessageBox(std::chrono::milliseconds(500)).hwnd, nullptr);
    EXPECT_EQ(readFile(bitmap), old);
}

}  // namespace
