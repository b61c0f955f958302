// The application object: the error message box, the taskbar button and the
// window that carries it, the close request and minimising through it, the
// show-at-start switch and the centring of a form's first showing.
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "app/resource.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

using app::TForm1;

namespace {

using wintest::recordedErrors;

ui::FormArgs smallForm(const char* caption) {
    ui::FormArgs args;
    args.clientWidth = 200;
    args.clientHeight = 100;
    args.caption = caption;
    return args;
}

// A separate application object for the test, as the program has: its error
// handler shows the box through the services, and forms made now belong to it.
class Application : public ::testing::Test {
protected:
    Application() { app.setTitle(help::kApplicationTitle); }
    ~Application() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    support::TempFolder folder;
    wintest::WatchingServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    ui::Application app;
};

TEST_F(Application, ErrorsBecomeAModalBoxWithThePeriodRule) {
    ui::Form form;
    form.create(smallForm("A form"));
    form.show();
    bool disabledWhileOpen = false;
    services.whileBoxOpen = [&] { disabledWhileOpen = !IsWindowEnabled(form.handle()); };

    ui::runEvent([] { throw std::runtime_error("I/O error 5"); });
    ui::runEvent([] { throw std::runtime_error("Failed to set data for 'Murvane'"); });

    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].owner, app.handle());
    EXPECT_EQ(services.boxes[0].text, "I/O error 5.");
    EXPECT_EQ(services.boxes[0].caption, "Murvane  ver 1.1");
    EXPECT_EQ(services.boxes[0].flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
    EXPECT_EQ(services.boxes[1].text, "Failed to set data for 'Murvane'");
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(form.handle()));
    EXPECT_TRUE(recordedErrors().empty());
    form.hide();
}

TEST(ApplicationObject, ANestedApplicationHandsBackToTheOneBeforeIt) {
    ui::Application& outer = ui::application();
    {
        ui::Application inner;
        EXPECT_EQ(&ui::application(), &inner);
    }
    EXPECT_EQ(&ui::application(), &outer);
    recordedErrors().clear();
    ui::runEvent([] { throw std::runtime_error("x"); });
    EXPECT_EQ(recordedErrors(), std::vector<std::string>{"x"});  // the outer handler is back
}

TEST_F(Application, TheTaskbarButtonBelongsToTheApplicationWindowAndItsTitle) {
    TForm1 form;
    EXPECT_EQ(GetWindow(form.handle(), GW_OWNER), app.handle());
    EXPECT_EQ(wintest::windowText(app.handle()), "Murvane  ver 1.1");
    EXPECT_EQ(GetWindow(app.handle(), GW_OWNER), nullptr);
    EXPECT_FALSE(GetWindowLongW(app.handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindowLongW(form.handle(), GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_MINIMIZEBOX | WS_SYSMENU),
              WS_MINIMIZEBOX | WS_SYSMENU);

    form.setText("Murvane  ver 1.1  -  picture.jpg");
    EXPECT_EQ(wintest::windowText(app.handle()), "Murvane  ver 1.1");
}

// The icon the system shows for a window: its own, else its class's; and its width.
int shownIconWidth(HWND hwnd, bool small) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, small ? ICON_SMALL : ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, small ? GCLP_HICONSM : GCLP_HICON));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return mask.bmWidth;
}

// The taskbar button, the caption and Alt+Tab show the program's icon at the
// system's two sizes, on the application window and on every form; forms of
// an application with no icon show the system's.
TEST_F(Application, TheApplicationWindowAndEveryFormShowTheProgramsIcon) {
    {
        ui::Application withIcon(IDI_MURVANE);
        ui::Form form;
        form.create(smallForm("Form"));
        for (HWND window : {withIcon.handle(), form.handle()}) {
            EXPECT_EQ(shownIconWidth(window, false), GetSystemMetrics(SM_CXICON));
            EXPECT_EQ(shownIconWidth(window, true), GetSystemMetrics(SM_CXSMICON));
        }
    }
    ui::Form plain;
    plain.create(smallForm("Plain"));
    EXPECT_EQ(shownIconWidth(plain.handle(), false), 0);
    EXPECT_EQ(shownIconWidth(plain.handle(), true), 0);
}

TEST_F(Application, TheTaskbarButtonIsThereExactlyWhileAFormIsVisible) {
    ui::Form a, b;
    a.create(smallForm("A"));
    b.create(smallForm("B"));
    EXPECT_FALSE(app.taskbarButtonShown());
    a.show();
    EXPECT_TRUE(app.taskbarButtonShown());
    b.show();
    a.hide();
    EXPECT_TRUE(app.taskbarButtonShown());
    b.hide();
    EXPECT_FALSE(app.taskbarButtonShown());
    b.show();
    EXPECT_TRUE(app.taskbarButtonShown());
    b.hide();
}

TEST_F(Application, TheCloseRequestsOfTheTaskbarButtonAndTheCloseBoxGoToTheMainForm) {
    ui::Form main;
    main.create(smallForm("Main"));
    app.setMainForm(main);
    main.show();
    int closes = 0;
    main.onClose = [&](ui::Component* sender, ui::CloseAction& action) {
        EXPECT_EQ(sender, &main);
        EXPECT_EQ(action, ui::CloseAction::Hide);
        ++closes;
        action = ui::CloseAction::None;  // as a failed save leaves it
    };
    SendMessageW(app.handle(), WM_CLOSE, 0, 0);
    SendMessageW(main.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(app.terminated());
    EXPECT_TRUE(IsWindowVisible(main.handle()));

    main.onClose = [&](ui::Component*, ui::CloseAction&) { ++closes; };
    SendMessageW(main.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 3);
    EXPECT_TRUE(app.terminated());
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Application, ClosingAnotherFormOnlyHidesIt) {
    ui::Form main, other;
    main.create(smallForm("Main"));
    other.create(smallForm("Other"));
    app.setMainForm(main);
    other.show();
    SendMessageW(other.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(other.visible());
    EXPECT_FALSE(app.terminated());
}

TEST_F(Application, TheMinimiseBoxMinimisesToTheTaskbarButtonAndRestoringBringsTheFormBack) {
    ui::Form main;
    main.create(smallForm("Main"));
    app.setMainForm(main);
    main.show();

    SendMessageW(main.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(app.minimized());
    EXPECT_TRUE(IsIconic(app.handle()));
    EXPECT_FALSE(IsWindowVisible(main.handle()));
    EXPECT_TRUE(main.visible());  // still meant to be seen: the button stays
    EXPECT_TRUE(app.taskbarButtonShown());

    SendMessageW(app.handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(app.minimized());
    EXPECT_FALSE(IsIconic(app.handle()));
    EXPECT_TRUE(IsWindowVisible(main.handle()));
    main.hide();
}

TEST_F(Application, ActivatingTheApplicationWindowHandsTheActivationToTheMainForm) {
    ui::Form main, other;
    main.create(smallForm("Main"));
    other.create(smallForm("Other"));
    app.setMainForm(main);
    main.show();
    other.show();
    other.hide();  // the window in front goes; the activation falls back to the owner
    SetForegroundWindow(app.handle());  // as a click on the taskbar button does
    app.processMessages();
    EXPECT_EQ(GetForegroundWindow(), main.handle());
    main.hide();
}

TEST_F(Application, TheMessageLoopShowsTheMainFormOnlyWhenTheSwitchIsOn) {
    for (bool on : {true, false}) {
        ui::Application loop;
        ui::Form main;
        main.create(smallForm("Main"));
        loop.setMainForm(main);
        EXPECT_TRUE(loop.showMainForm());  // on by default
        loop.setShowMainForm(on);
        PostQuitMessage(7);
        EXPECT_EQ(loop.run(), 7);
        EXPECT_EQ(main.visible(), on);
        EXPECT_EQ(IsWindowVisible(main.handle()) != FALSE, on);
        main.hide();
    }
}

TEST_F(Application, AFormIsCentredOnTheScreenTheFirstTimeItIsShownOnly) {
    TForm1 form;
    form.show();
    RECT r = form.bounds();
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);

    SetWindowPos(form.handle(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    form.hide();
    form.show();
    EXPECT_EQ(form.left(), 10);
    EXPECT_EQ(form.top(), 20);
    form.hide();
}

}  // namespace
