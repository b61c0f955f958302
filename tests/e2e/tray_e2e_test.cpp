// The real program in the tray: a hidden start leaves only the icon, a
// double-click on the icon shows the centred window, and "Выход" from the
// icon's menu saves and ends the program while it is hidden.
//
// The shell's notification area belongs to another process, so the icon is
// seen through its own window: the window's text is the tooltip handed to the
// shell, and it answers kQueryAdded with whether the shell took the icon. Mouse
// actions are posted to it as the shell would send them.
#include "e2e/driver.h"

#include "ui/tray_icon.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

HWND findWindowOfClass(const e2e::App& app, const std::string& name, bool visibleOnly) {
    for (HWND w : app.topLevelWindows(visibleOnly))
        if (e2e::className(w) == name) return w;
    return nullptr;
}

HWND trayWindow(const e2e::App& app) {
    HWND found = nullptr;
    e2e::waitUntil([&] { return (found = findWindowOfClass(app, "MurvaneTrayIcon", false)) != nullptr; }, 20s);
    return found;
}

void trayMouse(HWND tray, UINT mouseMessage) {
    PostMessageW(tray, ui::TrayIcon::kCallbackMessage, ui::TrayIcon::kIconId, mouseMessage);
}

// Opens the icon's menu and closes it again. The program handles the posted
// mouse messages in order, so once the menu has come up everything posted
// before has been handled: the proof that those did what they do.
void openAndCloseTheMenu(const e2e::App& app, HWND tray) {
    trayMouse(tray, WM_RBUTTONDOWN);
    trayMouse(tray, WM_RBUTTONUP);
    HWND menu = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] { return (menu = findWindowOfClass(app, "#32768", true)) != nullptr; }));
    e2e::pressKey(menu, VK_ESCAPE);
    ASSERT_TRUE(e2e::waitUntil([&] { return findWindowOfClass(app, "#32768", true) == nullptr; }));
}

bool iconShown(HWND tray) {
    DWORD_PTR added = 0;
    SendMessageTimeoutW(tray, ui::TrayIcon::kQueryAdded, 0, 0, SMTO_ABORTIFHUNG, 5000, &added);
    return added == 1;
}

class TrayE2e : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::storeValue(app.iniPath(), "hide", "1");
        e2e::storeValue(app.iniPath(), "min", "33");
        e2e::storeValue(app.iniPath(), "fpath", dir.folder());
        app.start();
        tray = trayWindow(app);
        ASSERT_NE(tray, nullptr);
        // The start-up routine has run once the tooltip carries the caption.
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::windowText(tray) == "Murvane  ver 1.1"; }, 20s))
            << e2e::windowText(tray);
    }

    support::TempFolder dir;
    e2e::App app{dir.path()};
    HWND tray = nullptr;
};

TEST_F(TrayE2e, HiddenStartShowsOnlyTheIconAndADoubleClickShowsTheCentredWindow) {
    EXPECT_TRUE(iconShown(tray));
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    // Nothing else comes up: no window and no taskbar button.
    ASSERT_NO_FATAL_FAILURE(openAndCloseTheMenu(app, tray));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_TRUE(app.topLevelWindows(true).empty());

    trayMouse(tray, WM_LBUTTONDOWN);
    trayMouse(tray, WM_LBUTTONUP);
    ASSERT_NO_FATAL_FAILURE(openAndCloseTheMenu(app, tray));
    EXPECT_FALSE(IsWindowVisible(main));  // a single click does nothing

    trayMouse(tray, WM_LBUTTONDBLCLK);
    trayMouse(tray, WM_LBUTTONUP);
    ASSERT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }));
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2));
    EXPECT_EQ(r.top, std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2));
    // The taskbar button: the application's window, titled like the program.
    std::vector<HWND> visible = app.topLevelWindows(true);
    EXPECT_TRUE(std::any_of(visible.begin(), visible.end(), [&](HWND w) {
        return w != main && e2e::windowText(w) == "Murvane  ver 1.1" && !GetWindow(w, GW_CHILD);
    }));
    EXPECT_TRUE(iconShown(tray));
}

TEST_F(TrayE2e, ExitFromTheTrayMenuWhileHiddenSavesAndEnds) {
    trayMouse(tray, WM_RBUTTONDOWN);
    trayMouse(tray, WM_RBUTTONUP);
    HWND menu = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] { return (menu = findWindowOfClass(app, "#32768", true)) != nullptr; }));
    // "Выход" is the last item: one step up from no selection, then Enter.
    e2e::pressKey(menu, VK_UP);
    e2e::pressKey(menu, VK_RETURN);

    ASSERT_TRUE(app.waitForExit(20s));
    EXPECT_EQ(app.exitCode(), 0u);
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "hide"), "1");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "min"), "33");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "Selected"), "-1");
}

}  // namespace
