// The windows on the display they run on: sizes at the screen's DPI (the
// high-DPI prefix runs at 144), a move to a monitor of another scale, and
// Cyrillic text whatever the system's code page (the Western prefix adds no
// Cyrillic font of its own).
#include "support/window_place.h"
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "help/help_form.h"
#include "pictures/preview.h"
#include "pictures_test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using app::TForm1;
using help::TForm2;

namespace {

class Display : public ::testing::Test {
protected:
    void SetUp() override { wintest::recordedErrors().clear(); }

    static SIZE clientOf(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return {r.right, r.bottom};
    }

    static int lineHeight(const ui::Wnd& control) { return wintest::lineHeight(control.fontHandle()); }

    // What the system does when the window moves to a monitor of another DPI.
    static void moveToMonitorOf(ui::Form& form, int dpi) {
        RECT suggested{};
        GetWindowRect(form.handle(), &suggested);
        SendMessageW(form.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }

    support::TempFolder folder;
    wintest::WatchingServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
};

TEST_F(Display, ThePrefixRunsAtTheDpiOfItsKind) {
    EXPECT_EQ(wintest::screenDpi(), wintest::prefixKind() == "hidpi" ? 144 : 96) << wintest::prefixKind();
}

// At 144 dpi every window is half as large again; at 96 dpi it keeps its design.
TEST_F(Display, WindowsHaveTheirDesignSizeAtTheScreensScale) {
    TForm1 main;
    TForm2 help;
    const bool high = wintest::screenDpi() == 144;
    SIZE client = clientOf(main.handle());
    EXPECT_EQ(client.cx, high ? 738 : 492);
    EXPECT_EQ(client.cy, high ? 530 : 353);
    client = clientOf(help.handle());
    EXPECT_EQ(client.cx, high ? 588 : 392);
    EXPECT_EQ(client.cy, high ? 635 : 423);
    const RECT chang = support::placeInParent(main.Pan_Chang.handle());
    EXPECT_EQ(chang.left, high ? 354 : 236);
    EXPECT_EQ(chang.right - chang.left, high ? 357 : 238);
    EXPECT_NEAR(lineHeight(main), high ? 20 : 13, high ? 2 : 1);
    EXPECT_EQ(main.SBar1.panelEdges().front(), high ? 192 : 128);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

// Moving to a monitor of another scale lays the window out again for it: the
// client area, every control and every font follow, and the previewed picture
// is fitted into the box of the new size.
TEST_F(Display, AChangeOfDpiLaysTheWindowOutAgain) {
    support::TempFolder pics;
    pictures_test::writeFile(pics.file("wide.bmp"), pictures_test::makeBmp(1280, 1024));
    TForm1 main;
    pictures::refreshPreview(pics.file("wide.bmp"), {main, main.Image1, main.Lab_Prosm, main.SBar1});
    const int start = main.dpi();
    for (int dpi : {start == 144 ? 96 : 144, 120, start}) {
        SCOPED_TRACE(dpi);
        moveToMonitorOf(main, dpi);
        EXPECT_EQ(main.dpi(), dpi);
        const SIZE client = clientOf(main.handle());
        EXPECT_EQ(client.cx, MulDiv(492, dpi, 96));
        EXPECT_EQ(client.cy, MulDiv(353, dpi, 96));
        const RECT chang = support::placeInParent(main.Pan_Chang.handle());
        EXPECT_NEAR(chang.left, MulDiv(236, dpi, 96), 1);
        EXPECT_NEAR(chang.top, MulDiv(195, dpi, 96), 1);
        EXPECT_NEAR(chang.right - chang.left, MulDiv(238, dpi, 96), 1);
        // Lines as high as those of the bitmap face at 96 dpi (13 and 16
        // pixels), scaled, within a tenth, whichever face draws them.
        EXPECT_NEAR(lineHeight(main.Pan_Chang), MulDiv(13, dpi, 96), MulDiv(13, dpi, 960));
        EXPECT_NEAR(lineHeight(main.Lab_Prosm), MulDiv(16, dpi, 96), MulDiv(16, dpi, 960));
        EXPECT_EQ(main.FLBox.itemHeight(), MulDiv(13, dpi, 96));
        // The drive box: closed as high as designed, its list eight lines long.
        EXPECT_EQ(main.DCBox.height(), MulDiv(19, dpi, 96));
        RECT dropped{};
        SendMessageW(main.DCBox.handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_NEAR(dropped.bottom - dropped.top, MulDiv(8 * 16, dpi, 96), 2);
        // 1280 x 1024 is 80 %: as high as the box, its width 15000 / 80 of 200 at 96 dpi.
        const pictures::Fit fit = pictures::fitPreview(1280, 1024, pictures::previewBoxOf(main));
        const RECT image = support::placeInParent(main.Image1.handle());
        EXPECT_EQ(image.left, fit.left);
        EXPECT_EQ(image.top, fit.top);
        EXPECT_EQ(image.right - image.left, fit.width);
        EXPECT_EQ(image.bottom - image.top, MulDiv(150, dpi, 96));
    }
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

// The help text's first line is not hidden under the header band, at the
// screen's scale and after a move to another one.
TEST_F(Display, HelpTextStartsBelowTheHeaderBand) {
    TForm2 help;
    const int start = help.dpi();
    for (int dpi : {start, start == 144 ? 96 : 144}) {
        SCOPED_TRACE(dpi);
        moveToMonitorOf(help, dpi);
        HWND text = help.Memo1.handle();
        const LRESULT firstWords = SendMessageW(text, EM_LINEINDEX, 5, 0);  // after the five empty lines
        const LRESULT at = SendMessageW(text, EM_POSFROMCHAR, static_cast<WPARAM>(firstWords), 0);
        POINT top{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        MapWindowPoints(text, help.handle(), &top, 1);
        EXPECT_GE(top.y, support::placeInParent(help.Memo2.handle()).bottom);
    }
}

// Every font asks for the Cyrillic character set, so on a Western system too
// the font mapper gives a face that has the Russian letters.
TEST_F(Display, EveryFontDrawsCyrillic) {
    TForm1 main;
    TForm2 help;
    const std::wstring russian = L"Просмотр Выход Помощь ЁёЖжЩщЯя";
    const std::vector<const ui::Wnd*> controls = {&main, &main.Lab_Prosm, &main.Pan_Cancel, &main.SText_Post,
                                                  &main.SBar1, &help.Memo1, &help.SText_PName, &help.SText_Site};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const ui::Wnd* control : controls) {
        HGDIOBJ old = SelectObject(dc, control->fontHandle());
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SCOPED_TRACE(platform::narrow(face, static_cast<int>(wcslen(face))));
        EXPECT_EQ(GetTextCharset(dc), RUSSIAN_CHARSET);
        std::vector<WORD> glyphs(russian.size());
        ASSERT_NE(GetGlyphIndicesW(dc, russian.c_str(), static_cast<int>(russian.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS),
                  GDI_ERROR);
        for (size_t i = 0; i < russian.size(); ++i) EXPECT_NE(glyphs[i], 0xFFFF) << "letter " << i;
        // The letters are drawn, not replaced by one default shape: Ж is wider than е.
        SIZE wide{}, narrow{};
        GetTextExtentPoint32W(dc, L"Ж", 1, &wide);
        GetTextExtentPoint32W(dc, L"е", 1, &narrow);
        EXPECT_GT(wide.cx, narrow.cx);
        SelectObject(dc, old);
    }
    DeleteDC(dc);
}

}  // namespace
