// Hiding the main window and bringing it back from the tray: the place at the
// first showing and after, the taskbar button with and without the help
// window, and the tray icon of the main window.
#include "app/main_form.h"
#include "help/help_form.h"
#include "support/window_place.h"
#include "support/temp_folder.h"
#include "support/win_test_support.h"
#include "ui/application.h"
#include "ui/tray_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using app::TForm1;
using app::Form1;
using help::TForm2;
using help::Form2;

namespace {

// Stands in for the shell's tray: it keeps every icon request with its message, window and
// tooltip, and always reports success, so the form's icon counts as added.
class HideServices : public wintest::WatchingServices {
public:
    using WatchingServices::WatchingServices;
    bool notifyIcon(DWORD message, NOTIFYICONDATAW& data) override {
        calls.push_back({message, data.hWnd, data.szTip});
        return true;
    }
    struct Call {
        DWORD message;
        HWND hwnd;
        // Copied out of szTip, so a test can compare the exact tooltip the shell would have shown.
        std::wstring tip;
    };
    std::vector<Call> calls;
};

class TrayHide : public ::testing::Test {
protected:
    // Errors are cleared first, so only those raised by these forms reach a test's checks; the
    // globals Form1 and Form2 are pointed at the objects this fixture owns.
    void SetUp() override {
        wintest::recordedErrors().clear();
        main = std::make_unique<TForm1>();
        Form1 = main.get();
        help = std::make_unique<TForm2>();
        Form2 = help.get();
        // No real menu is shown: the tracker records which menu would open and returns `choose`,
        // the item a test wants picked, where null means the menu closes with nothing chosen.
        main->RxTray.menuTracker = [this](ui::PopupMenu& menu, POINT, HWND) -> ui::MenuItem* {
            shownMenus.push_back(&menu);
            return choose;
        };
    }

    // The help form goes before the main form, Form1 is cleared so it never points at a destroyed
    // object, and pumping handles the messages the destroyed windows left behind.
    void TearDown() override {
        help.reset();
        main.reset();
        Form1 = nullptr;
        wintest::pump();
    }

    // Mimics the shell's report of a mouse action: the icon's callback message, with the icon id
    // in wParam and the mouse message in lParam.
    void tray(UINT mouseMessage) {
        SendMessageW(main->RxTray.handle(), ui::TrayIcon::kCallbackMessage, ui::TrayIcon::kIconId, mouseMessage);
    }

    static bool taskbarButton() { return ui::application().taskbarButtonShown(); }

    support::TempFolder folder;
    // Members start in declaration order, so the folder exists before the executable path is built
    // from it, and the services exist before `installed` puts them in place for the forms.
    HideServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> help;
    std::vector<ui::PopupMenu*> shownMenus;
    ui::MenuItem* choose = nullptr;
};

TEST_F(TrayHide, IconIsAddedWithTheWindowBeforeItsStartUpAndRemovedWithIt) {
    ASSERT_FALSE(services.calls.empty());
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[0].hwnd, main->RxTray.handle());
    EXPECT_EQ(services.calls[0].tip, L"");
    EXPECT_TRUE(main->RxTray.added());
    EXPECT_EQ(main->RxTray.popupMenu, &main->PopMenu);

    // The handle is kept beforehand, because the icon's window is gone once the forms are
    // destroyed.
    HWND window = main->RxTray.handle();
    help.reset();
    main.reset();
    Form1 = nullptr;
    ASSERT_FALSE(services.calls.empty());
    EXPECT_EQ(services.calls.back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(services.calls.back().hwnd, window);
}

// The program's own start: the icon's window is there for the start-up
// routine, but the shell gets the icon, with the hint that routine set, only
// at the tick after the first paint (with nothing shown, at once).
TEST_F(TrayHide, ProgramsOwnStartHandsTheIconToTheShellAtTheTickAfterThePaint) {
    // Both forms and all records are dropped, so only calls made by the program-start construction
    // below are counted.
    help.reset();
    main.reset();
    Form1 = nullptr;
    services.calls.clear();
    services.timerCalls.clear();
    main = std::make_unique<TForm1>(true);
    Form1 = main.get();
    EXPECT_TRUE(services.calls.empty()) << "nothing handed to the shell before the window shows";
    EXPECT_FALSE(main->RxTray.added());
    std::vector<wintest::TimerCall> once;
    // Only a 10 ms timer that is set counts; exactly one such start-up timer must exist.
    for (const wintest::TimerCall& call : services.timerCalls)
        if (call.set && call.milliseconds == 10) once.push_back(call);
    ASSERT_EQ(once.size(), 1u);

    // Delivering WM_TIMER with that timer's id plays the tick by hand.
    SendMessageW(once[0].hwnd, WM_TIMER, once[0].id, 0);
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[0].hwnd, main->RxTray.handle());
    EXPECT_EQ(services.calls[0].tip, L"Murvane  ver 1.1");
    EXPECT_TRUE(main->RxTray.added());
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(TrayHide, FirstRestoreAfterAHiddenStartCentresTheWindowAndLaterOnesKeepItsPlace) {
    // The fixture's default construction leaves the main window hidden.
    ASSERT_FALSE(IsWindowVisible(main->handle()));
    EXPECT_FALSE(taskbarButton());

    tray(WM_LBUTTONDOWN);
    tray(WM_LBUTTONUP);  // a single click does nothing
    EXPECT_FALSE(IsWindowVisible(main->handle()));
    tray(WM_LBUTTONDBLCLK);
    tray(WM_LBUTTONUP);
    ASSERT_TRUE(IsWindowVisible(main->handle()));
    EXPECT_TRUE(taskbarButton());
    RECT r = support::screenRect(main->handle());
    int w = r.right - r.left, h = r.bottom - r.top;
    // Centred with integer halves, but never off the top-left edge: a 400-pixel-wide window on a
    // 1920-pixel screen gives left (1920 - 400) / 2 = 760.
    EXPECT_EQ(r.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2));
    EXPECT_EQ(r.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2));

    // An arbitrary place, so the later restore can be shown to keep it instead of centring again.
    SetWindowPos(main->handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    main->Pan_HideClick(nullptr);
    EXPECT_FALSE(IsWindowVisible(main->handle()));
    // Hidden, not destroyed: the handle stays valid.
    EXPECT_TRUE(IsWindow(main->handle()));
    EXPECT_FALSE(taskbarButton());

    // "Восстановить" from the tray menu.
    choose = &main->N_Show;
    // A right press followed by a release opens the menu; the tracker then returns N_Show.
    tray(WM_RBUTTONDOWN);
    tray(WM_RBUTTONUP);
    ASSERT_EQ(shownMenus.size(), 1u);
    EXPECT_EQ(shownMenus[0], &main->PopMenu);
    ASSERT_TRUE(IsWindowVisible(main->handle()));
    EXPECT_TRUE(taskbarButton());
    r = support::screenRect(main->handle());
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(TrayHide, RestoreWhileVisibleOnlyBringsTheWindowToTheFront) {
    main->show();
    SetWindowPos(main->handle(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    main->Pan_HelpClick(nullptr);  // the help window now lies above it
    // Called while the window is already shown, with the help window covering it.
    main->N_ShowClick(nullptr);
    EXPECT_TRUE(IsWindowVisible(main->handle()));
    EXPECT_TRUE(IsWindowVisible(help->handle()));
    RECT r = support::screenRect(main->handle());
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    // Restoring brings the main window above the help window without moving it.
    EXPECT_TRUE(support::liesAbove(main->handle(), help->handle()));
}

TEST_F(TrayHide, HidingTheProgramHidesTheHelpWindowTooAndRestoreBringsItBack) {
    main->show();
    EXPECT_TRUE(taskbarButton());
    main->Pan_HelpClick(nullptr);
    main->Pan_HideClick(nullptr);
    EXPECT_FALSE(IsWindowVisible(main->handle()));
    EXPECT_FALSE(IsWindowVisible(help->handle()));
    EXPECT_FALSE(taskbarButton());

    main->N_ShowClick(nullptr);
    EXPECT_TRUE(IsWindowVisible(main->handle()));
    EXPECT_TRUE(IsWindowVisible(help->handle()));
    EXPECT_TRUE(taskbarButton());

    // Closed before the program was hidden, it stays closed.
    SendMessageW(help->handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    // lParam 0x00010001 carries a repeat count of 1 and Escape's scan code 1; the help window is
    // closed before the program is hidden.
    main->Pan_HideClick(nullptr);
    main->N_ShowClick(nullptr);
    EXPECT_FALSE(IsWindowVisible(help->handle()));
}

TEST_F(TrayHide, TaskbarButtonStaysWhileTheHelpWindowIsOpen) {
    main->show();
    main->Pan_HelpClick(nullptr);
    EXPECT_TRUE(taskbarButton());
    SendMessageW(help->handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(taskbarButton());
    // hide() on the form itself, not the hide button, also takes the button away once the help
    // window is closed.
    main->hide();
    EXPECT_FALSE(taskbarButton());

    // The help window alone also keeps the button.
    main->Pan_HelpClick(nullptr);
    EXPECT_TRUE(taskbarButton());
    main->N_ShowClick(nullptr);
    // The help window closed through the system menu's Close command, with the main window shown
    // again.
    SendMessageW(help->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(taskbarButton());
}

}  // namespace
