// The settings file of the real program in a folder whose name the system's
// ANSI code page cannot hold: what one run saves, the next run reads back.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

const char kPhotos[] = "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE";  // "Фото"

// A bitmap of one white pixel.
std::string onePixelBitmap() {
    std::string b(58, '\0');
    const unsigned char head[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0,
                                  1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0};
    // The table goes over the start of the zero-filled string; past it, every byte stays zero
    // except the three set next.
    for (std::size_t i = 0; i < sizeof head; ++i) b[i] = static_cast<char>(head[i]);
    b[54] = b[55] = b[56] = static_cast<char>(0xFF);
    return b;
}

bool ansiCodePageHolds(const std::string& text) {
    const std::wstring wide = platform::widen(text);
    BOOL lossy = FALSE;
    char buffer[64];
    // More than 64 bytes of output makes n zero, which reads as the code page not holding the
    // text.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()),
                                      buffer, sizeof buffer, nullptr, &lossy);
    // For CP_UTF8, the conversion fails when asked about lossy characters, so that case is decided
    // by GetACP alone.
    return GetACP() == CP_UTF8 || (n > 0 && !lossy);
}

TEST(SettingsE2e, AFolderOutsideTheCodePageComesBackAtTheNextStart) {
    if (ansiCodePageHolds(kPhotos))
        GTEST_SKIP() << "code page " << GetACP() << " holds Cyrillic (ctest: e2e_tests_western runs this)";
    support::TempFolder dir;
    const std::string folder = dir.path() + kPhotos;
    ASSERT_TRUE(CreateDirectoryW(platform::widen(folder).c_str(), nullptr));
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) e2e::writeFile(folder + "\\" + name, onePixelBitmap());
    {
        // The exe is copied into the Cyrillic folder itself, so the settings file lands there too.
        e2e::App app(folder + "\\");
        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        HWND files = app.control(IDC_FLBOX);
        ASSERT_TRUE(e2e::waitUntil([&] { return SendMessageW(files, LB_GETCOUNT, 0, 0) == 3; }));
        // The selection is set on the list box directly, without a click; the second run expects
        // it back as 1.
        SendMessageW(files, LB_SETCURSEL, 1, 0);
        e2e::pressKey(app.control(IDC_CB_RANDOM), VK_ESCAPE);
        ASSERT_TRUE(app.waitForExit(15s));
        const std::string bytes = e2e::readFile(app.iniPath());
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "the file is written in UTF-16";
        EXPECT_EQ(e2e::iniValue(app.iniPath(), "fpath"), folder);
    }
    e2e::App again(folder + "\\");
    again.start();
    ASSERT_NE(again.mainWindow(), nullptr);
    // Waits up to 3 s for any dialog of the process; null means none appeared.
    EXPECT_EQ(again.waitForMessageBox(3s).hwnd, nullptr) << "no message at start";
    HWND files = again.control(IDC_FLBOX);
    EXPECT_TRUE(e2e::waitUntil([&] { return SendMessageW(files, LB_GETCURSEL, 0, 0) == 1; }));
    EXPECT_NE(e2e::windowText(again.mainWindow()).find("b.bmp"), std::string::npos) << "the selection is previewed";
    e2e::pressKey(again.control(IDC_CB_RANDOM), VK_ESCAPE);
    ASSERT_TRUE(again.waitForExit(15s));
    EXPECT_EQ(e2e::iniValue(again.iniPath(), "fpath"), folder);
    EXPECT_EQ(e2e::iniValue(again.iniPath(), "Selected"), "1");
}

}  // namespace
