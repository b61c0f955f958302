// The main window as built: the control table against the real windows, the
// status bar, stacking and tab order, and the window's own rules (the interval
// rule, the panels' press look and clicks, the mail link).
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include "app/control_ids.h"
#include "app/main_form.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

using app::TForm1;

namespace {

using wintest::recordedErrors;

// Each test gets its own temporary folder, a recording service set pointed at an executable path
// inside it, that set installed, and a freshly built form. Members are built in declaration order
// and destroyed in reverse, so whatever `installed` sets up is in place before the form's
// constructor runs and stays in place until the form is gone.
class MainForm : public ::testing::Test {
protected:
    // Clears the dispatcher's recorded errors once more, so a test sees only errors raised by its
    // own form.
    void SetUp() override { recordedErrors().clear(); }
    // Hides a form that a test showed (the tab test shows it), so no visible window remains while
    // the fixture is torn down.
    void TearDown() override {
        if (form.visible()) form.hide();
    }

    // Declared first, so the folder outlives both the services that point into it and the form.
    support::TempFolder folder;
    wintest::WatchingServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    // Declared last, so it is destroyed first, while the services it may call are still installed.
    TForm1 form;
};

// One row of the design table: how to reach the control on a form, its dialog id, where the design
// places it and how it starts.
struct ControlRow {
    const char* name;
    // An accessor rather than a pointer, so the table is built once and applied to whatever form
    // the fixture makes.
    std::function<ui::Wnd&(TForm1&)> control;
    // Checked through GetDlgItem against the member's handle, and it is also the element compared
    // in the stacking test.
    int id;
    // The RECT fields are reused: right holds the width and bottom the height. The expected rect
    // from pxPlace is compared by right - left, so it carries edges.
    RECT place;  // left, top, width, height
    // nullptr means the text is not compared. An empty string means the control's text must be
    // empty.
    const char* text;
    bool enabled;
};

// Expands to the first two initialisers of a row. For example, CONTROL(Bevel2) gives "Bevel2" and
// a lambda returning f.Bevel2.
#define CONTROL(member) #member, [](TForm1& f) -> ui::Wnd& { return f.member; }

// In the order of the window's design, which is also the stacking order.
const std::vector<ControlRow> kControls = {
    {CONTROL(Lab_Prosm), IDC_LAB_PROSM, {344, 80, 80, 20}, "Просмотр", true},
    {CONTROL(Bevel2), IDC_BEVEL2, {8, 185, 208, 160}, "", true},
    {CONTROL(Bevel3), IDC_BEVEL3, {224, 185, 261, 160}, "", true},
    {CONTROL(Bevel1), IDC_BEVEL1, {282, 8, 203, 152}, "", true},
    {CONTROL(Image1), IDC_IMAGE1, {283, 9, 200, 150}, "", true},
    {CONTROL(Lab_Sec), IDC_LAB_SEC, {162, 316, 41, 20}, "секунд", true},
    {CONTROL(Lab_Min), IDC_LAB_MIN, {172, 244, 32, 20}, "минут", true},
    {CONTROL(Lab_Close), IDC_LAB_CLOSE, {236, 322, 238, 20}, nullptr, false},
    {CONTROL(CB_Close), IDC_CB_CLOSE, {20, 316, 86, 20}, "Выход через                    секунд", true},
    {CONTROL(DLBox), IDC_DLBOX, {8, 34, 128, 126}, nullptr, true},
    {CONTROL(DCBox), IDC_DCBOX, {8, 8, 128, 19}, nullptr, true},
    {CONTROL(FLBox), IDC_FLBOX, {144, 8, 128, 152}, nullptr, true},
    {CONTROL(Pan_Cancel), IDC_PAN_CANCEL, {236, 294, 128, 26}, "Отменить закрытие", false},
    {CONTROL(Pan_Chang), IDC_PAN_CHANG, {236, 195, 238, 26}, "Поместить картинку на Рабочий стол", true},
    {CONTROL(Pan_Save), IDC_PAN_SAVE, {236, 228, 128, 26}, "Сохранить настройки", true},
    {CONTROL(CB_Change), IDC_CB_CHANGE, {20, 220, 188, 20}, "Сменить картинку при запуске", true},
    {CONTROL(CB_Hide), IDC_CB_HIDE, {20, 292, 168, 20}, "Скрыть программу", true},
    {CONTROL(Pan_Hide), IDC_PAN_HIDE, {372, 261, 102, 26}, "Скрыть", true},
    {CONTROL(Pan_Close), IDC_PAN_CLOSE, {372, 294, 102, 26}, "Закрыть", true},
    {CONTROL(RxSpin_Sec), IDC_RXSPIN_SEC, {112, 317, 46, 20}, nullptr, false},
    {CONTROL(Pan_Help), IDC_PAN_HELP, {372, 228, 102, 26}, "Помощь", true},
    {CONTROL(CB_ChangeTime), IDC_CB_CHANGETIME, {20, 244, 104, 20}, "Менять каждые", true},
    {CONTROL(RxSpin_Min), IDC_RXSPIN_MIN, {124, 245, 46, 20}, nullptr, false},
    {CONTROL(Pan_Aply), IDC_PAN_APLY, {236, 261, 128, 26}, "Применить настройки", true},
    {CONTROL(CB_Autorun), IDC_CB_AUTORUN, {20, 196, 168, 20}, "Автозагрузка программы", true},
    {CONTROL(SBar1), IDC_SBAR1, {8, 162, 477, 19}, nullptr, true},
    {CONTROL(SText_Post), IDC_STEXT_POST, {52, 166, 82, 14}, "Murvane Team", true},
    {CONTROL(CB_Random), IDC_CB_RANDOM, {20, 268, 168, 20}, "Случайная картинка", true},
};

// The start-up routine has run by the time the constructor returns; without a
// settings file it leaves every state of the design as it was, but it writes
// the spin fields' values and with them Lab_Close's text, so those texts are
// not compared here.
TEST_F(MainForm, EveryControlIsWhereTheDesignPutsItWithItsTextAndState) {
    // The design's client area of 492 x 353 is scaled by px to the screen's dpi.
    SIZE client = form.clientSize();
    EXPECT_EQ(client.cx, wintest::px(492));
    EXPECT_EQ(client.cy, wintest::px(353));
    // rfind with position 0 returns 0 only when the caption begins with the title, so text may
    // follow the title.
    EXPECT_EQ(wintest::windowText(form.handle()).rfind(help::kApplicationTitle, 0), 0u);

    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        ui::Wnd& control = row.control(form);
        HWND hwnd = GetDlgItem(form.handle(), row.id);
        // ASSERT ends the whole test on a mismatch, since the position and state checks would
        // otherwise run against the wrong window.
        ASSERT_EQ(hwnd, control.handle());
        RECT r{};
        GetWindowRect(hwnd, &r);
        // With two points the screen rect is mapped to the form's client coordinates, the frame
        // the design places are given in.
        MapWindowPoints(HWND_DESKTOP, form.handle(), reinterpret_cast<POINT*>(&r), 2);
        RECT place = wintest::pxPlace(row.place.left, row.place.top, row.place.right, row.place.bottom);
        if (hwnd == form.Bevel1.handle() && wintest::screenDpi() != 96) {
            // Off 96 dpi the preview frame lies around the picture's box
            // (283, 9, 200 x 150), one scaled pixel out on every side.
            place = wintest::pxPlace(283, 9, 200, 150);
            // Grows each side by px(1), so the expected width and height each grow by twice px(1).
            InflateRect(&place, wintest::px(1), wintest::px(1));
        }
        EXPECT_EQ(r.left, place.left);
        EXPECT_EQ(r.top, place.top);
        // Comparing extents rather than right and bottom edges keeps a size error separate from a
        // position error.
        EXPECT_EQ(r.right - r.left, place.right - place.left);  // width
        EXPECT_EQ(r.bottom - r.top, place.bottom - place.top);  // height
        if (row.text) {
            EXPECT_EQ(wintest::windowText(hwnd), row.text);
        }
        // IsWindowEnabled returns a BOOL, so it is turned into a bool before it is compared with
        // the row.
        EXPECT_EQ(IsWindowEnabled(hwnd) != FALSE, row.enabled);
        // Checks the style bit rather than IsWindowVisible: the form is not shown here, and
        // IsWindowVisible is false for every child of a hidden parent.
        EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE);
    }
    EXPECT_EQ(form.RxSpin_Min.minValue(), 1);
    EXPECT_EQ(form.RxSpin_Min.maxValue(), 720);
    EXPECT_EQ(form.RxSpin_Sec.minValue(), 5);
    EXPECT_EQ(form.RxSpin_Sec.maxValue(), 900);
    for (const ui::SpinEdit* spin : {&form.RxSpin_Min, &form.RxSpin_Sec}) {
        // A limit of three characters still fits the largest values, 720 and 900.
        EXPECT_EQ(SendMessageW(spin->handle(), EM_GETLIMITTEXT, 0, 0), 3);
        EXPECT_TRUE(GetWindowLongW(spin->handle(), GWL_STYLE) & ES_CENTER);
    }
}

TEST_F(MainForm, LaterControlsLieOnTopOfEarlierOnes) {
    std::vector<int> stacking;  // ids from the bottom up
    // GW_CHILD gives the topmost child and GW_HWNDNEXT walks downward. Inserting each id at the
    // front therefore leaves the list in bottom-up order, matching the table, whose first row must
    // be the bottom window.
    for (HWND w = GetWindow(form.handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        stacking.insert(stacking.begin(), GetDlgCtrlID(w));
    std::vector<int> design;
    for (const ControlRow& row : kControls) design.push_back(row.id);
    EXPECT_EQ(stacking, design);
}

TEST_F(MainForm, FontsAndColoursOfTheDesign) {
    // Reads the HFONT the control answers WM_GETFONT with and fills a LOGFONTW from it. If no font
    // is returned, the zeroed struct makes the checks below fail.
    auto logFont = [](const ui::Wnd& w) {
        LOGFONTW lf{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.handle(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
        return lf;
    };
    // height is the design's character height in pixels, expected as a negative lfHeight. color is
    // the colour the ui layer keeps with the font, not anything GDI stores.
    struct Case {
        const char* name;
        const ui::Wnd& control;
        int height;
        bool bold;
        bool underline;
        ui::Color color;
    } cases[] = {
        {"form", form, 11, false, false, ui::colors::navy},
        {"CB_Autorun", form.CB_Autorun, 11, false, false, ui::colors::navy},
        {"Pan_Save", form.Pan_Save, 11, false, false, ui::colors::navy},
        {"Lab_Prosm", form.Lab_Prosm, 13, true, false, ui::colors::navy},
        {"Lab_Close", form.Lab_Close, 11, false, false, ui::colors::purple},
        {"Pan_Cancel", form.Pan_Cancel, 11, false, false, ui::colors::gray},
        {"SText_Post", form.SText_Post, 11, false, true, ui::colors::blue},
        {"SBar1", form.SBar1, 11, false, false, ui::colors::navy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LOGFONTW lf = logFont(c.control);
        // With the bitmap face available, name and exact height are checked. Otherwise only the
        // line height is checked: a height of 11 expects px(13), with a tolerance of px(13)/10 in
        // integer division, which is 1 at 96 dpi.
        if (wintest::prefixKind() == "russian") {
            EXPECT_EQ(std::wstring(lf.lfFaceName), L"MS Sans Serif");
            EXPECT_EQ(lf.lfHeight, -wintest::px(c.height));
        } else {
            // Without the bitmap face's size or letters a TrueType face stands
            // in, its lines as high as the bitmap face's (13, 16), within a tenth.
            const int line = wintest::px(c.height == 11 ? 13 : 16);
            EXPECT_NEAR(wintest::lineHeight(c.control.fontHandle()), line, line / 10);
        }
        // Bold means a weight of at least FW_BOLD (700), so a heavier weight also counts as bold.
        EXPECT_EQ(lf.lfWeight >= FW_BOLD, c.bold);
        EXPECT_EQ(lf.lfUnderline != 0, c.underline);
        EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
        EXPECT_EQ(c.control.font().color, c.color);
    }
    EXPECT_EQ(form.color(), ui::colors::btnFace);
}

TEST_F(MainForm, StatusBarPanelsWithTheirEdgesBordersAndTexts) {
    HWND bar = form.SBar1.handle();
    EXPECT_FALSE(GetWindowLongW(bar, GWL_STYLE) & SBARS_SIZEGRIP);
    int edges[8] = {};
    // SB_GETPARTS fills up to 8 right edges and returns the number of parts, which must be 5.
    ASSERT_EQ(SendMessageW(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 5);
    // The edges 128, 135, 264 and 272 make parts 1 and 3 gaps 7 and 8 design pixels wide. The last
    // part's -1 stretches it to the bar's right end.
    EXPECT_EQ(std::vector<int>(edges, edges + 5),
              (std::vector<int>{wintest::px(128), wintest::px(135), wintest::px(264), wintest::px(272), -1}));

    const std::wstring texts[] = {L" Автор -", L"", L" Размер (Kb):  ", L"", L" Размер (Ш х В):  "};
    const bool borders[] = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i) {
        wchar_t buffer[128] = {};
        // The low word of the result is the text length and the high word the drawing type, whose
        // SBT_NOBORDERS bit marks the two gaps as borderless.
        LRESULT info = SendMessageW(bar, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(buffer, texts[i]) << "panel " << i;
        EXPECT_EQ((HIWORD(info) & SBT_NOBORDERS) == 0, borders[i]) << "panel " << i;
    }
}

TEST_F(MainForm, ComponentsWithoutAPlace) {
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_EQ(form.Timer1.interval(), 1000u);
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_EQ(form.Timer2.interval(), 1000u);

    using Items = std::vector<ui::MenuItem*>;
    // Hidden and disabled items are still members, in the order the menu builds them.
    EXPECT_EQ(form.PopMenu.items(), (Items{&form.N_Show, &form.N_Change,
                                           &form.N_Previous,  // unavailable until a picture has been put on the desktop
                                           &form.N_Folder,    // the same
                                           &form.N_Never,     // the same
                                           &form.N_Restore,  // shown only while pictures are taken out (changer_commands_test.cpp)
                                           &form.N_Settings, &form.N_Sep, &form.N_Close}));
    EXPECT_EQ(form.N_Settings.items(), (Items{&form.N_Monitors,  // shown only with several monitors (monitors_test.cpp)
                                              &form.N_Subfolders, &form.N_Keys, &form.N_Quiet, &form.N_Placement}));
    EXPECT_EQ(form.N_Settings.caption, "Настройки");
    EXPECT_EQ(form.N_Quiet.caption, "Не менять во время игр и презентаций");
    EXPECT_TRUE(form.N_Quiet.checked);
    EXPECT_EQ(form.N_Placement.caption, "Расположение");
    std::vector<std::string> placements;
    for (const ui::MenuItem* item : form.N_Placement.items()) {
        placements.push_back(item->caption);
        EXPECT_TRUE(item->radio);
        EXPECT_EQ(item->checked, item == &form.N_Placements[0]) << item->caption;
        // Index 6 is the only placement that is hidden; index 0 is the only one checked.
        EXPECT_EQ(item->visible, item != &form.N_Placements[6]) << item->caption;  // spanning: several monitors
    }
    EXPECT_EQ(placements, (std::vector<std::string>{"Как задано в Windows", "Заполнение", "По размеру", "Растянуть",
                                                    "По центру", "Замостить", "Расширение"}));
    EXPECT_EQ(form.N_Show.caption, "Восстановить");
    EXPECT_TRUE(form.N_Show.isDefault);
    EXPECT_EQ(form.N_Change.caption, "Сменить картинку");
    EXPECT_EQ(form.N_Previous.caption, "Предыдущая картинка");
    EXPECT_FALSE(form.N_Previous.enabled);
    EXPECT_EQ(form.N_Folder.caption, "Открыть папку с картинкой");
    EXPECT_FALSE(form.N_Folder.enabled);
    EXPECT_EQ(form.N_Subfolders.caption, "Картинки из вложенных папок");
    EXPECT_FALSE(form.N_Subfolders.checked);
    EXPECT_EQ(form.N_Keys.caption, "Горячие клавиши");
    EXPECT_FALSE(form.N_Keys.checked);
    EXPECT_EQ(form.N_Never.caption, "Больше не показывать эту картинку");
    EXPECT_FALSE(form.N_Never.enabled);
    EXPECT_FALSE(form.N_Restore.visible);
    EXPECT_TRUE(form.N_Sep.separator());
    EXPECT_EQ(form.N_Close.caption, "Выход");
    EXPECT_FALSE(form.N_Monitors.visible);

    // Builds a real HMENU from the items. `built` is kept for the rest of the test so the handle
    // stays in use.
    const platform::Menu built = form.PopMenu.build();
    HMENU menu = built.get();
    // 8 of the 9 items, because the invisible N_Restore is left out. The positions are: 0 N_Show,
    // 1 N_Change, 2 N_Previous, 3 N_Folder, 4 N_Never, 5 N_Settings, 6 N_Sep, 7 N_Close.
    EXPECT_EQ(GetMenuItemCount(menu), 8);
    // With TRUE the default item is given by position, so 0 means N_Show.
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 0u);
    EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 4, MF_BYPOSITION) & MF_GRAYED);
    HMENU options = GetSubMenu(menu, 5);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(GetMenuItemCount(options), 4);  // the monitors' item hidden
    // With N_Monitors left out, N_Placement is at position 3, and six of its seven items remain.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(options, 3)), 6);  // "Расширение" hidden
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, 6, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_SEPARATOR);

    // The design's four patterns keep their twins; those of the system's formats list a file once.
    EXPECT_EQ(form.FLBox.mask, "*.jpg;*.jpe;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff;*.webp;*.heic;*.jxr");
    EXPECT_EQ(form.FLBox.patternsListingTwins, 4u);
    // Both heights are in design pixels scaled to the dpi, like the font lines above.
    EXPECT_EQ(form.FLBox.itemHeight(), wintest::px(13));
    EXPECT_EQ(form.DLBox.itemHeight(), wintest::px(16));
}

TEST_F(MainForm, TabVisitsTheEnabledFocusableControlsInTheDesignOrder) {
    // The form is shown so its controls can hold the keyboard focus; TearDown hides it again.
    form.show();
    form.DLBox.setFocus();
    // Sets or clears Shift in this thread's keyboard state, posts a Tab key-down to the focused
    // control, and pumps messages so the form can move the focus. It then clears Shift and returns
    // the id of the control that now has the focus.
    auto press = [&](bool shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        // An lParam of 1 is a repeat count of one.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        ui::application().processMessages();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        return GetDlgCtrlID(GetFocus());
    };
    // The spin fields are disabled in the design, the panels never take the focus.
    const std::vector<int> forward = {IDC_FLBOX,     IDC_CB_AUTORUN, IDC_CB_CHANGE, IDC_CB_CHANGETIME, IDC_CB_RANDOM,
                                      IDC_CB_HIDE,   IDC_CB_CLOSE,   IDC_DCBOX,     IDC_DLBOX};
    std::vector<int> visited;
    // Nine presses from DLBox end back on DLBox, so the order wraps around the list.
    for (size_t i = 0; i < forward.size(); ++i) visited.push_back(press(false));
    EXPECT_EQ(visited, forward);

    visited.clear();
    // Shift+Tab from DLBox walks the same order backwards.
    for (int i = 0; i < 2; ++i) visited.push_back(press(true));
    EXPECT_EQ(visited, (std::vector<int>{IDC_DCBOX, IDC_CB_CLOSE}));

    form.RxSpin_Min.setEnabled(true);  // an enabled spin field takes its turn
    form.CB_ChangeTime.setFocus();
    // Enabling the spin field puts it between CB_ChangeTime and CB_Random.
    EXPECT_EQ(press(false), IDC_RXSPIN_MIN);
    EXPECT_EQ(press(false), IDC_CB_RANDOM);
}

TEST_F(MainForm, IntervalRule) {
    struct Case {
        const char* what;
        bool closeChecked;  // CB_Close before the change
        bool changeTime;    // CB_ChangeTime after it
        // The states expected after the change.
        bool minEnabled, closeEnabled, closeCheckedAfter, secLabelEnabled;
        int closeClicks;
    } cases[] = {
        {"check with CB_Close checked", true, true, true, false, false, false, 1},
        {"check with CB_Close unchecked", false, true, true, false, false, false, 0},
        {"uncheck with CB_Close unchecked", false, false, false, true, false, true, 0},
        {"uncheck with CB_Close checked", true, false, false, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate form per case, so no state carries from one case to the next and the
        // fixture's form is untouched.
        TForm1 f;
        // Set to the opposite value first, so that the setChecked below is always a real change.
        f.CB_ChangeTime.setChecked(!c.changeTime);
        f.CB_Close.setChecked(c.closeChecked);
        // The baseline for cases where CB_Close's handler does not run.
        bool secEnabled = f.RxSpin_Sec.enabled();
        int closeClicks = 0;
        // Keeps the form's own handler and wraps it, so clicks are counted while the handler still
        // runs.
        auto closeClick = f.CB_Close.onClick;
        f.CB_Close.onClick = [&](ui::Component* sender) {
            ++closeClicks;
            closeClick(sender);
        };
        // Drops timer calls made while the form was being built and prepared, so only calls caused
        // by the change remain.
        services.timerCalls.clear();

        f.CB_ChangeTime.setChecked(c.changeTime);

        EXPECT_EQ(f.RxSpin_Min.enabled(), c.minEnabled);
        EXPECT_EQ(f.CB_Close.enabled(), c.closeEnabled);
        EXPECT_EQ(f.CB_Close.checked(), c.closeCheckedAfter);
        EXPECT_EQ(f.Lab_Sec.enabled(), c.secLabelEnabled);
        EXPECT_EQ(closeClicks, c.closeClicks);
        EXPECT_TRUE(f.Lab_Min.enabled());
        // When CB_Close's handler has run, it may change RxSpin_Sec, so the field is compared with
        // its baseline only otherwise.
        if (c.closeClicks == 0) {
            EXPECT_EQ(f.RxSpin_Sec.enabled(), secEnabled);
        }
        EXPECT_TRUE(services.timerCalls.empty());  // no timer is started or stopped
    }
}

TEST_F(MainForm, PanelsSinkWhileAButtonIsDownAndActOnALeftClickReleasedOverThem) {
    using wintest::mouse;
    // One mouse message at a client point, followed by the bevel expected once it has been
    // handled.
    struct Step {
        UINT msg;
        int x, y;
        ui::BevelCut look;  // after the message
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int clicks;
    } cases[] = {
        {"left click", {{WM_LBUTTONDOWN, 10, 10, ui::BevelCut::Lowered}, {WM_LBUTTONUP, 10, 10, ui::BevelCut::Raised}}, 1},
        {"left press, released off the panel",
         {{WM_LBUTTONDOWN, 10, 10, ui::BevelCut::Lowered}, {WM_LBUTTONUP, 150, -5, ui::BevelCut::Raised}},
         0},
        {"right click", {{WM_RBUTTONDOWN, 10, 10, ui::BevelCut::Lowered}, {WM_RBUTTONUP, 10, 10, ui::BevelCut::Raised}}, 0},
        {"middle click", {{WM_MBUTTONDOWN, 10, 10, ui::BevelCut::Lowered}, {WM_MBUTTONUP, 10, 10, ui::BevelCut::Raised}}, 0},
        {"double click",
         {{WM_LBUTTONDOWN, 10, 10, ui::BevelCut::Lowered},
          {WM_LBUTTONUP, 10, 10, ui::BevelCut::Raised},
          {WM_LBUTTONDBLCLK, 10, 10, ui::BevelCut::Lowered},
          {WM_LBUTTONUP, 10, 10, ui::BevelCut::Raised}},
         1},
        {"release of a press made elsewhere", {{WM_LBUTTONUP, 10, 10, ui::BevelCut::Raised}}, 0},
    };
    // The six panels enabled in the design; the disabled Pan_Cancel has its own test.
    for (ui::PanelButton* panel : {&form.Pan_Chang, &form.Pan_Save, &form.Pan_Help, &form.Pan_Aply, &form.Pan_Hide,
                                   &form.Pan_Close}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(wintest::windowText(panel->handle()) + ": " + c.what);
            int clicks = 0;
            // The saved action is put back at the end of each case, so later cases and the
            // fixture's form keep the real handler.
            auto action = panel->onClick;  // the real actions are other parts' business
            panel->onClick = [&](ui::Component* sender) {
                EXPECT_EQ(sender, panel);
                // The click fires while the panel is still lowered, so it acts on the button-up
                // before the bevel rises.
                EXPECT_EQ(panel->bevelOuter(), ui::BevelCut::Lowered);  // acts before it rises
                ++clicks;
            };
            for (const Step& s : c.steps) {
                mouse(panel->handle(), s.msg, s.x, s.y);
                EXPECT_EQ(panel->bevelOuter(), s.look) << "after message " << s.msg;
            }
            // In the double-click case only the first release acts; the release after
            // WM_LBUTTONDBLCLK only raises the panel.
            EXPECT_EQ(clicks, c.clicks);
            // No mouse capture may remain after any case, including a release off the panel or a
            // release with no press.
            EXPECT_NE(GetCapture(), panel->handle());
            panel->onClick = action;
        }
    }
}

TEST_F(MainForm, TheDisabledCancelPanelNeitherSinksNorActs) {
    int clicks = 0;
    // Replaces the handler for good; the fixture builds a new form for every test.
    form.Pan_Cancel.onClick = [&](ui::Component*) { ++clicks; };
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}) {
        wintest::mouse(form.Pan_Cancel.handle(), msg, 10, 10);
        EXPECT_EQ(form.Pan_Cancel.bevelOuter(), ui::BevelCut::Raised);
    }
    EXPECT_EQ(clicks, 0);

    // Once enabled, the panel behaves like the others: it sinks on press and acts on release.
    form.Pan_Cancel.setEnabled(true);  // as the countdown enables it
    wintest::mouse(form.Pan_Cancel.handle(), WM_LBUTTONDOWN, 10, 10);
    EXPECT_EQ(form.Pan_Cancel.bevelOuter(), ui::BevelCut::Lowered);
    wintest::mouse(form.Pan_Cancel.handle(), WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainForm, TheAuthorLinkOpensAMailToTheAuthorWithTheTitleAsSubject) {
    wintest::mouse(form.SText_Post.handle(), WM_LBUTTONDOWN, 5, 5);
    wintest::mouse(form.SText_Post.handle(), WM_LBUTTONUP, 5, 5);
    // A press and release over the link records exactly one link, given as the owner window and
    // the address built from the title.
    ASSERT_EQ(services.links.size(), 1u);
    EXPECT_EQ(services.links[0].first, form.handle());
    EXPECT_EQ(services.links[0].second, "mailto:author@murvane.example.com?subject=Murvane  ver 1.1");

    wintest::mouse(form.SText_Post.handle(), WM_LBUTTONDOWN, 5, 5);
    // x = 200 is past the link's 82-pixel design width, so nothing more opens and the count stays
    // at 1.
    wintest::mouse(form.SText_Post.handle(), WM_LBUTTONUP, 200, 5);  // released off the link
    EXPECT_EQ(services.links.size(), 1u);
}

TEST_F(MainForm, EscapeInAnyControlReachesTheFormsKeyHandlerFirst) {
    std::vector<WORD> keys;
    form.onKeyDown = [&](ui::Component*, WORD key) { keys.push_back(key); };
    // WM_KEYDOWN is sent straight to each control, bypassing the focus.
    for (ui::Wnd* control : std::vector<ui::Wnd*>{&form.DLBox, &form.FLBox, &form.DCBox, &form.CB_Hide, &form.RxSpin_Sec})
        SendMessageW(control->handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // One entry per control shows that each of the five key-downs reached the form's handler.
    EXPECT_EQ(keys, std::vector<WORD>(5, VK_ESCAPE));
}

}  // namespace
