// A picture for every monitor, with the real program and the real
// CoCreateInstance: Wine has no IDesktopWallpaper, so the tests register a
// stand-in (tests/fake_wallpaper, built beside this executable) in the Wine
// prefix they run in, which is theirs alone. The stand-in takes its monitors
// from monitors.txt beside the program and logs every call; the tests read
// which bitmap went to which monitor, and what the bitmaps show.
#include "e2e/driver.h"

#include "platform/process.h"
#include "platform/text.h"
#include "support/picture_files.h"
#include "ui/tray_icon.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;
using namespace std::chrono_literals;
using platform::narrow;
using platform::widen;

const wchar_t kServerKey[] = L"CLSID\\{C2CF3110-460E-4FC1-B9D0-8A1C0C9CC4BD}\\InprocServer32";

bool underWine() {
    return platform::moduleFunction<FARPROC>(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void setValue(HKEY key, const wchar_t* name, const std::wstring& data) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

// A JPEG of one colour.
std::string solidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    support::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i) picture.samples.insert(picture.samples.end(), {r, g, b});
    const support::Bytes bytes = support::encodeJpeg(picture);
    return std::string(bytes.begin(), bytes.end());
}

struct Bitmap {
    std::int32_t width = 0, height = 0;
    int bits = 0;
    std::uint8_t r = 0, g = 0, b = 0;  // the middle pixel
};

// Reads an uncompressed 24-bit bitmap as the program writes it.
Bitmap readBitmap(const std::string& path) {
    const std::string f = readFile(path);
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(f[at]) | static_cast<std::uint8_t>(f[at + 1]) << 8 |
                                          static_cast<std::uint8_t>(f[at + 2]) << 16 |
                                          static_cast<std::uint8_t>(f[at + 3]) << 24);
    };
    Bitmap bmp;
    if (f.size() < 54 || f.compare(0, 2, "BM") != 0) return bmp;
    bmp.width = static_cast<std::int32_t>(u32(18));
    bmp.height = static_cast<std::int32_t>(u32(22));
    bmp.bits = static_cast<std::uint8_t>(f[28]);
    const std::size_t stride = (static_cast<std::size_t>(bmp.width) * 3 + 3) / 4 * 4;
    const std::size_t at = u32(10) + stride * static_cast<std::size_t>(bmp.height / 2) + 3 * static_cast<std::size_t>(bmp.width / 2);
    if (bmp.bits != 24 || at + 3 > f.size()) return bmp;
    bmp.b = static_cast<std::uint8_t>(f[at]);
    bmp.g = static_cast<std::uint8_t>(f[at + 1]);
    bmp.r = static_cast<std::uint8_t>(f[at + 2]);
    return bmp;
}

bool about(int a, int b) { return std::abs(a - b) <= 8; }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class MonitorsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!underWine()) GTEST_SKIP() << "registers a stand-in for the shell's object: only in a Wine prefix";
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        setValue(key, nullptr, widen(testExeFolder() + "fake_desktop_wallpaper.dll"));
        setValue(key, L"ThreadingModel", L"Apartment");
        RegCloseKey(key);
    }

    void SetUp() override {
        if (!underWine()) GTEST_SKIP();
        pics = dir.file("pictures");
        CreateDirectoryW(widen(pics).c_str(), nullptr);
        // In the list's order: a wide red, a tall blue, a wide green, a tall bitmap.
        writeFile(pics + "\\a-red.jpg", solidJpeg(96, 48, 220, 30, 30));
        writeFile(pics + "\\b-blue.jpg", solidJpeg(48, 96, 30, 30, 220));
        writeFile(pics + "\\c-green.jpg", solidJpeg(96, 48, 30, 200, 30));
        writeFile(pics + "\\d-tall.bmp", support::makeBmp(20, 40));
    }

    void monitors(const std::string& script) { writeFile(app.folder() + "monitors.txt", script); }
    std::string bitmap(int n) const {
        return app.folder() + (n == 1 ? std::string("murvane.bmp") : "murvane-" + std::to_string(n) + ".bmp");
    }
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines(readFile(app.folder() + "wallpaper-calls.txt")))
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    // Starts the program with the stored keys and waits for its start-up routine.
    void start(const std::string& option) {
        writeFile(app.iniPath(), "[Option]\r\nfpath=" + pics + "\r\n" + option + "[Monitors]\r\ndifferent=1\r\n");
        app.start();
        HWND main = app.mainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(waitUntil([&] { return windowText(main).find(" - ") != std::string::npos; }, 30s))
            << windowText(main);
    }

    HWND shownMenu() const {
        for (HWND w : app.topLevelWindows(true))
            if (className(w) == "#32768") return w;
        return nullptr;
    }

    // The tray menu, opened as a right click on the icon opens it, once the
    // one opened before is gone; keys then choose.
    HWND openTrayMenu() {
        HWND tray = nullptr;
        for (HWND w : app.topLevelWindows(false))
            if (className(w) == "MurvaneTrayIcon") tray = w;
        if (!tray || !waitUntil([&] { return shownMenu() == nullptr; })) return nullptr;
        PostMessageW(tray, ui::TrayIcon::kCallbackMessage, ui::TrayIcon::kIconId, WM_RBUTTONDOWN);
        PostMessageW(tray, ui::TrayIcon::kCallbackMessage, ui::TrayIcon::kIconId, WM_RBUTTONUP);
        HWND menu = nullptr;
        waitUntil([&] { return (menu = shownMenu()) != nullptr; });
        return menu;
    }

    // From a menu opened with nothing selected, into "Настройки" (the sixth
    // entry once a picture has been put on the desktop): its first item selected.
    static void openSettings(HWND menu) {
        for (int i = 0; i < 6; ++i) pressKey(menu, VK_DOWN);
        pressKey(menu, VK_RIGHT);
    }

    // "Выход", the menu's last entry: the program ends and stores its settings.
    bool exitFromTheMenu() {
        HWND menu = openTrayMenu();
        if (!menu) return false;
        pressKey(menu, VK_UP);
        pressKey(menu, VK_RETURN);
        return app.waitForExit(20s);
    }
    // A value of the settings file's section (missing: "<missing>").
    std::string stored(const wchar_t* section, const wchar_t* key) const {
        wchar_t value[16] = {};
        GetPrivateProfileStringW(section, key, L"<missing>", value, 16, widen(app.iniPath()).c_str());
        return narrow(value);
    }

    // The calls that place and set the wallpaper, in their order, by name.
    std::string placingOrder() const {
        std::string order;
        for (const std::string& line : lines(readFile(app.folder() + "wallpaper-calls.txt")))
            if (line.rfind("SetPosition", 0) == 0 || line.rfind("SetWallpaper", 0) == 0)
                order += (order.empty() ? "" : " ") + line.substr(0, line.find(' '));
        return order;
    }

    support::TempFolder dir;
    App app{dir.path()};
    std::string pics;
};

TEST_F(MonitorsEndToEnd, EveryAttachedMonitorGetsItsOwnPictureAtStart) {
    // A landscape monitor, one listed but not attached, and a portrait one.
    monitors("\\\\?\\DISPLAY#ONE 0 0 1920 1080\n"
             "\\\\?\\DISPLAY#GONE 1920 0 3840 1080 detached\n"
             "\\\\?\\DISPLAY#TALL -1080 0 0 1920\n");
    start("change=1\r\nSelected=3\r\n");  // the last: the change starts from the first
    ASSERT_TRUE(waitUntil([&] { return calls("release").size() >= 2; }, 30s)) << readFile(app.folder() + "wallpaper-calls.txt");

    EXPECT_EQ(calls("SetWallpaper"), (std::vector<std::string>{"SetWallpaper \\\\?\\DISPLAY#ONE " + bitmap(1),
                                                                "SetWallpaper \\\\?\\DISPLAY#TALL " + bitmap(2)}));
    EXPECT_TRUE(calls("unexpected").empty());
    EXPECT_FALSE(fileExists(bitmap(3)));
    // The landscape monitor: the first wide picture, red; the portrait one: the tall blue.
    const Bitmap first = readBitmap(bitmap(1));
    EXPECT_EQ(first.width, 96);
    EXPECT_EQ(first.height, 48);
    EXPECT_TRUE(about(first.r, 220) && about(first.g, 30) && about(first.b, 30))
        << int(first.r) << "," << int(first.g) << "," << int(first.b);
    const Bitmap second = readBitmap(bitmap(2));
    EXPECT_EQ(second.width, 48);
    EXPECT_EQ(second.height, 96);
    EXPECT_TRUE(about(second.r, 30) && about(second.g, 30) && about(second.b, 220))
        << int(second.r) << "," << int(second.g) << "," << int(second.b);
    EXPECT_EQ(e2e::registryWallpaper(), bitmap(1));
    EXPECT_EQ(calls("create").size(), calls("release").size()) << "every object released";
}

TEST_F(MonitorsEndToEnd, TheTrayMenuChangesAgainUnderNewDevicePathsAndTheItemIsStored) {
    monitors("\\\\?\\DISPLAY#ONE 0 0 1920 1080\n\\\\?\\DISPLAY#TWO 1920 0 3000 1920\n");
    start("Selected=0\r\n");
    // The monitors on other ports now.
    monitors("\\\\?\\DISPLAY#ONE-B 0 0 1920 1080\n\\\\?\\DISPLAY#TWO-B 1920 0 3000 1920\n");

    auto chooseChange = [&] {
        HWND menu = openTrayMenu();
        ASSERT_NE(menu, nullptr);
        pressKey(menu, VK_DOWN);  // "Восстановить"
        pressKey(menu, VK_DOWN);  // "Сменить картинку"
        pressKey(menu, VK_RETURN);
    };
    chooseChange();
    ASSERT_TRUE(waitUntil([&] { return calls("SetWallpaper").size() >= 2; }, 30s));
    EXPECT_EQ(calls("SetWallpaper"), (std::vector<std::string>{"SetWallpaper \\\\?\\DISPLAY#ONE-B " + bitmap(1),
                                                                "SetWallpaper \\\\?\\DISPLAY#TWO-B " + bitmap(2)}));
    // After the stored red one: the tall blue for the portrait monitor, the green for the other.
    EXPECT_TRUE(about(readBitmap(bitmap(1)).g, 200)) << "green";
    EXPECT_TRUE(about(readBitmap(bitmap(2)).b, 220)) << "blue";

    // A monitor that refuses its picture: one bitmap for all, the selected picture.
    monitors("\\\\?\\DISPLAY#ONE 0 0 1920 1080 refuse\n\\\\?\\DISPLAY#TWO 1920 0 3000 1920\n");
    const std::size_t before = calls("SetWallpaper").size();
    chooseChange();
    ASSERT_TRUE(waitUntil([&] { return calls("SetWallpaper").size() > before; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return calls("release").size() == calls("create").size(); }, 30s));
    EXPECT_EQ(calls("SetWallpaper").back(), "SetWallpaper \\\\?\\DISPLAY#ONE " + bitmap(1) + " -> refused");
    ASSERT_TRUE(waitUntil([&] { return about(readBitmap(bitmap(1)).r, 220); }, 30s)) << "the selected picture, red";
    EXPECT_EQ(e2e::registryWallpaper(), bitmap(1));

    // The item itself, the first of "Настройки", the sixth entry: choosing it
    // unchecks it, and "Выход" stores that.
    HWND menu = openTrayMenu();
    ASSERT_NE(menu, nullptr);
    openSettings(menu);
    pressKey(menu, VK_RETURN);
    ASSERT_TRUE(exitFromTheMenu());
    EXPECT_EQ(stored(L"Monitors", L"different"), "0");
    EXPECT_EQ(iniValue(app.iniPath(), "Selected"), "0");
}

TEST_F(MonitorsEndToEnd, ThePlacementChosenFromTheKeyboardIsSetBeforeEveryPictureAlsoByACommand) {
    monitors("\\\\?\\DISPLAY#ONE 0 0 1920 1080\n\\\\?\\DISPLAY#TWO 1920 0 3840 1080\n");
    start("Selected=0\r\nchange=1\r\n");
    ASSERT_TRUE(waitUntil([&] { return calls("SetWallpaper").size() >= 2; }, 30s));
    EXPECT_TRUE(calls("SetPosition").empty()) << "as Windows has it, until chosen";

    // "Настройки", down past the monitors, the sub-folders, the keys and the
    // quiet switch to "Расположение", into it, down from "Как задано в
    // Windows" to "Заполнение".
    HWND menu = openTrayMenu();
    ASSERT_NE(menu, nullptr);
    openSettings(menu);
    for (int i = 0; i < 4; ++i) pressKey(menu, VK_DOWN);
    pressKey(menu, VK_RIGHT);
    pressKey(menu, VK_DOWN);
    pressKey(menu, VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return calls("SetPosition").size() == 1; }, 30s));
    EXPECT_EQ(calls("SetPosition"), std::vector<std::string>{"SetPosition 4"});

    // "Сменить картинку": the placement first, then the pictures.
    const std::size_t before = calls("SetWallpaper").size();
    menu = openTrayMenu();
    ASSERT_NE(menu, nullptr);
    pressKey(menu, VK_DOWN);
    pressKey(menu, VK_DOWN);
    pressKey(menu, VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return calls("SetWallpaper").size() >= before + 2; }, 30s));
    EXPECT_EQ(calls("SetPosition"), (std::vector<std::string>{"SetPosition 4", "SetPosition 4"}));
    EXPECT_EQ(placingOrder(), "SetWallpaper SetWallpaper SetPosition SetPosition SetWallpaper SetWallpaper");

    // "Выход" stores it; a command with no copy running sets it as well.
    ASSERT_TRUE(exitFromTheMenu());
    EXPECT_EQ(stored(L"Library", L"style"), "fill");
    App command(app.folder());
    command.start("/next");
    ASSERT_TRUE(command.waitForExit(30s));
    EXPECT_EQ(command.exitCode(), 0u) << command.errors();
    EXPECT_EQ(calls("SetPosition").size(), 3u);
    EXPECT_EQ(placingOrder(), "SetWallpaper SetWallpaper SetPosition SetPosition SetWallpaper SetWallpaper "
                              "SetPosition SetWallpaper SetWallpaper");
}

}  // namespace
