// High contrast: with the user's high-contrast scheme on, the controls the
// program colours itself draw with the system's colour pairs; with it off they
// draw exactly as designed. Wine cannot switch the scheme on, so the services
// say it is; the pixels come from WM_PRINTCLIENT into a memory bitmap.
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include "app_forms.h"
#include "ui/contrast.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using help::Form2;

namespace {

class ContrastServices : public wintest::WatchingServices {
public:
    using WatchingServices::WatchingServices;
    bool notifyIcon(DWORD, NOTIFYICONDATAW&) override { return true; }
    bool highContrast() override { return contrast; }

    bool contrast = false;
};

constexpr COLORREF kNavy = RGB(0, 0, 128), kPurple = RGB(128, 0, 128), kGray = RGB(128, 128, 128),
                   kBlue = RGB(0, 0, 255), kTeal = RGB(0, 128, 128), kYellow = RGB(255, 255, 0),
                   kAqua = RGB(0, 255, 255), kLime = RGB(0, 255, 0);

class HighContrast : public ::testing::Test {
protected:
    void SetUp() override { wintest::recordedErrors().clear(); }

    // The setting is the process's: the next tests start with it off.
    void TearDown() override {
        forms.destroy();
        services.contrast = false;
        ui::readHighContrast();
    }

    // The system tells every top-level window of a change.
    void tellForms(UINT msg) {
        for (HWND form : {forms.main->handle(), forms.help->handle()})
            SendMessageW(form, msg, msg == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
    }

    void setContrast(bool on) {
        services.contrast = on;
        tellForms(WM_SETTINGCHANGE);
    }

    struct Row {
        const char* control;
        const ui::Wnd& window;
        int back;                          // COLOR_* of the background while high contrast is on
        int text;                          // ... and of the text
        std::vector<COLORREF> designed;    // the designed colours, which must go
    };

    std::vector<Row> rows() const {
        const std::vector<COLORREF> engraved = {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
        return {
            {"Pan_Chang", forms.main->Pan_Chang, COLOR_BTNFACE, COLOR_BTNTEXT, {kNavy}},
            {"Pan_Cancel (disabled)", forms.main->Pan_Cancel, COLOR_BTNFACE, COLOR_GRAYTEXT, {kGray}},
            {"Lab_Prosm", forms.main->Lab_Prosm, COLOR_BTNFACE, COLOR_BTNTEXT, {kNavy}},
            {"Lab_Min", forms.main->Lab_Min, COLOR_BTNFACE, COLOR_BTNTEXT, {kNavy}},
            {"Lab_Close (disabled)", forms.main->Lab_Close, COLOR_BTNFACE, COLOR_GRAYTEXT,
             {kPurple, engraved[0], engraved[1]}},
            {"SText_Post", forms.main->SText_Post, COLOR_BTNFACE, COLOR_HOTLIGHT, {kBlue}},
            {"CB_Autorun", forms.main->CB_Autorun, COLOR_BTNFACE, COLOR_BTNTEXT, {kNavy}},
            {"DLBox", forms.main->DLBox, COLOR_WINDOW, COLOR_WINDOWTEXT, {kNavy}},
            {"Form2.Memo1", forms.help->Memo1, COLOR_WINDOW, COLOR_WINDOWTEXT, {kTeal, kYellow}},
            {"Form2.SText_PName", forms.help->SText_PName, COLOR_WINDOW, COLOR_WINDOWTEXT, {kTeal, kAqua}},
            {"Form2.SText_Site", forms.help->SText_Site, COLOR_WINDOW, COLOR_HOTLIGHT, {kTeal, kLime}},
        };
    }

    // Each row painted with the system's pair: the background is the colour
    // most painted, the text colour is there, and no designed colour is left
    // (unless the system's scheme happens to use it for this very pair).
    void expectSystemPairs() {
        for (const Row& row : rows()) {
            SCOPED_TRACE(row.control);
            const COLORREF back = GetSysColor(row.back), text = GetSysColor(row.text);
            const std::map<COLORREF, int> colours = wintest::paintedColours(row.window.handle());
            ASSERT_FALSE(colours.empty());
            auto most = colours.begin();
            for (auto it = colours.begin(); it != colours.end(); ++it)
                if (it->second > most->second) most = it;
            EXPECT_EQ(most->first, back);
            EXPECT_GT(colours.count(text), 0u) << "no text in the system's colour";
            for (COLORREF designed : row.designed) {
                if (designed == back || designed == text) continue;
                EXPECT_EQ(colours.count(designed), 0u) << std::hex << designed;
            }
        }
    }

    support::TempFolder folder;
    ContrastServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    wintest::AppForms forms;
};

TEST_F(HighContrast, AtStartAndAfterEitherNoticeEveryControlTakesTheSystemPairs) {
    {
        SCOPED_TRACE("on at start");
        services.contrast = true;
        forms.make();
        expectSystemPairs();
    }
    for (UINT notice : {WM_SETTINGCHANGE, WM_SYSCOLORCHANGE}) {
        SCOPED_TRACE(notice == WM_SETTINGCHANGE ? "WM_SETTINGCHANGE" : "WM_SYSCOLORCHANGE");
        services.contrast = false;
        forms.make();
        services.contrast = true;
        tellForms(notice);
        expectSystemPairs();
    }
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(HighContrast, OffAgainEveryPixelIsAsDesigned) {
    forms.make();
    std::vector<std::vector<COLORREF>> designed;
    for (const Row& row : rows()) designed.push_back(wintest::paintedPixels(row.window.handle()));
    // The designed look is the one drawn before: the navy captions, the teal band.
    EXPECT_GT(wintest::paintedColours(forms.main->Pan_Chang.handle()).count(kNavy), 0u);
    EXPECT_GT(wintest::paintedColours(forms.help->SText_PName.handle()).count(kTeal), 0u);

    setContrast(true);
    EXPECT_NE(wintest::paintedPixels(forms.main->Pan_Chang.handle()), designed[0]);
    setContrast(false);
    const std::vector<Row> all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].control);
        EXPECT_TRUE(wintest::paintedPixels(all[i].window.handle()) == designed[i]);
    }
}

TEST_F(HighContrast, BothWindowsAreRedrawnWhenTheSchemeChangesAndOnlyThen) {
    forms.make();
    forms.main->show();
    forms.help->show();
    auto settled = [&] {
        for (HWND form : {forms.main->handle(), forms.help->handle()})
            RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        wintest::pump();
    };
    auto waitsForPaint = [](const ui::Wnd& control) {
        return GetUpdateRect(control.handle(), nullptr, FALSE) != FALSE;
    };
    settled();
    ASSERT_FALSE(waitsForPaint(forms.main->Pan_Chang));
    ASSERT_FALSE(waitsForPaint(forms.help->SText_PName));

    setContrast(true);
    EXPECT_TRUE(waitsForPaint(forms.main->Pan_Chang));
    EXPECT_TRUE(waitsForPaint(forms.help->SText_PName));
    settled();

    setContrast(true);  // another setting changed: nothing to draw anew
    EXPECT_FALSE(waitsForPaint(forms.main->Pan_Chang));
    EXPECT_FALSE(waitsForPaint(forms.help->SText_PName));

    setContrast(false);
    EXPECT_TRUE(waitsForPaint(forms.main->Pan_Chang));
    EXPECT_TRUE(waitsForPaint(forms.help->SText_PName));
    forms.main->hide();
    forms.help->hide();
}

}  // namespace
