// The windows at every scale: where each control lies after any sequence of
// moves between monitors of other scales, and whether every text that the
// windows show fits the place it is drawn in, measured with the font the
// control really draws with. One run goes through all the scales, each window
// moved to a monitor of that scale as the system does it (WM_DPICHANGED).
#include "support/window_place.h"
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "help/help_form.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using app::TForm1;
using help::TForm2;

namespace {

struct Place {
    const char* control;
    int left, top, width, height;
};

// Where a fresh start at each scale puts the controls of the main window, in
// device pixels of its client area.
const std::map<int, std::vector<Place>> kPlaces = {
    {96,
     {{"Lab_Prosm", 344, 80, 80, 20},    {"Bevel2", 8, 185, 208, 160},      {"Bevel3", 224, 185, 261, 160},
      {"Bevel1", 282, 8, 203, 152},      {"Image1", 283, 9, 200, 150},      {"Lab_Sec", 162, 316, 41, 20},
      {"Lab_Min", 172, 244, 32, 20},     {"Lab_Close", 236, 322, 238, 20},  {"CB_Close", 20, 316, 86, 20},
      {"DLBox", 8, 34, 128, 126},        {"DCBox", 8, 8, 128, 19},          {"FLBox", 144, 8, 128, 152},
      {"Pan_Cancel", 236, 294, 128, 26}, {"Pan_Chang", 236, 195, 238, 26},  {"Pan_Save", 236, 228, 128, 26},
      {"CB_Change", 20, 220, 188, 20},   {"CB_Hide", 20, 292, 168, 20},     {"Pan_Hide", 372, 261, 102, 26},
      {"Pan_Close", 372, 294, 102, 26},  {"RxSpin_Sec", 112, 317, 46, 20},  {"Pan_Help", 372, 228, 102, 26},
      {"CB_ChangeTime", 20, 244, 104, 20}, {"RxSpin_Min", 124, 245, 46, 20}, {"Pan_Aply", 236, 261, 128, 26},
      {"CB_Autorun", 20, 196, 168, 20},  {"SBar1", 8, 162, 477, 19},        {"SText_Post", 52, 166, 82, 14},
      {"CB_Random", 20, 268, 168, 20}}},
    {120,
     {{"Lab_Prosm", 430, 100, 100, 25},  {"Bevel2", 10, 231, 260, 200},     {"Bevel3", 280, 231, 326, 200},
      {"Bevel1", 353, 10, 252, 190},     {"Image1", 354, 11, 250, 188},     {"Lab_Sec", 203, 395, 51, 25},
      {"Lab_Min", 215, 305, 40, 25},     {"Lab_Close", 295, 403, 298, 25},  {"CB_Close", 25, 395, 108, 25},
      {"DLBox", 10, 43, 160, 158},       {"DCBox", 10, 10, 160, 24},        {"FLBox", 180, 10, 160, 190},
      {"Pan_Cancel", 295, 368, 160, 33}, {"Pan_Chang", 295, 244, 298, 33},  {"Pan_Save", 295, 285, 160, 33},
      {"CB_Change", 25, 275, 235, 25},   {"CB_Hide", 25, 365, 210, 25},     {"Pan_Hide", 465, 326, 128, 33},
      {"Pan_Close", 465, 368, 128, 33},  {"RxSpin_Sec", 140, 396, 58, 25},  {"Pan_Help", 465, 285, 128, 33},
      {"CB_ChangeTime", 25, 305, 130, 25}, {"RxSpin_Min", 155, 306, 58, 25}, {"Pan_Aply", 295, 326, 160, 33},
      {"CB_Autorun", 25, 245, 210, 25},  {"SBar1", 10, 203, 596, 24},       {"SText_Post", 65, 208, 103, 18},
      {"CB_Random", 25, 335, 210, 25}}},
    {144,
     {{"Lab_Prosm", 516, 120, 120, 30},  {"Bevel2", 12, 278, 312, 240},     {"Bevel3", 336, 278, 392, 240},
      {"Bevel1", 423, 12, 304, 229},     {"Image1", 425, 14, 300, 225},     {"Lab_Sec", 243, 474, 62, 30},
      {"Lab_Min", 258, 366, 48, 30},     {"Lab_Close", 354, 483, 357, 30},  {"CB_Close", 30, 474, 129, 30},
      {"DLBox", 12, 51, 192, 189},       {"DCBox", 12, 12, 192, 29},        {"FLBox", 216, 12, 192, 228},
      {"Pan_Cancel", 354, 441, 192, 39}, {"Pan_Chang", 354, 293, 357, 39},  {"Pan_Save", 354, 342, 192, 39},
      {"CB_Change", 30, 330, 282, 30},   {"CB_Hide", 30, 438, 252, 30},     {"Pan_Hide", 558, 392, 153, 39},
      {"Pan_Close", 558, 441, 153, 39},  {"RxSpin_Sec", 168, 476, 69, 30},  {"Pan_Help", 558, 342, 153, 39},
      {"CB_ChangeTime", 30, 366, 156, 30}, {"RxSpin_Min", 186, 368, 69, 30}, {"Pan_Aply", 354, 392, 192, 39},
      {"CB_Autorun", 30, 294, 252, 30},  {"SBar1", 12, 243, 716, 29},       {"SText_Post", 78, 249, 123, 21},
      {"CB_Random", 30, 402, 252, 30}}},
    {192,
     {{"Lab_Prosm", 688, 160, 160, 40},  {"Bevel2", 16, 370, 416, 320},     {"Bevel3", 448, 370, 522, 320},
      {"Bevel1", 564, 16, 404, 304},     {"Image1", 566, 18, 400, 300},     {"Lab_Sec", 324, 632, 82, 40},
      {"Lab_Min", 344, 488, 64, 40},     {"Lab_Close", 472, 644, 476, 40},  {"CB_Close", 40, 632, 172, 40},
      {"DLBox", 16, 68, 256, 252},       {"DCBox", 16, 16, 256, 38},        {"FLBox", 288, 16, 256, 304},
      {"Pan_Cancel", 472, 588, 256, 52}, {"Pan_Chang", 472, 390, 476, 52},  {"Pan_Save", 472, 456, 256, 52},
      {"CB_Change", 40, 440, 376, 40},   {"CB_Hide", 40, 584, 336, 40},     {"Pan_Hide", 744, 522, 204, 52},
      {"Pan_Close", 744, 588, 204, 52},  {"RxSpin_Sec", 224, 634, 92, 40},  {"Pan_Help", 744, 456, 204, 52},
      {"CB_ChangeTime", 40, 488, 208, 40}, {"RxSpin_Min", 248, 490, 92, 40}, {"Pan_Aply", 472, 522, 256, 52},
      {"CB_Autorun", 40, 392, 336, 40},  {"SBar1", 16, 324, 954, 38},       {"SText_Post", 104, 332, 164, 28},
      {"CB_Random", 40, 536, 336, 40}}},
};

// The height of a line of text at 96 dpi in the Russian set-up, the yardstick
// for every other scale and set-up: the window's 8-point font, the 13-pixel
// fonts (bold label, help text and links) and the help window's title.
constexpr int kLineHeight11 = 13;
constexpr int kLineHeight13 = 16;
constexpr int kTitleLineHeight = 23;

// What a text comes to in a font.
SIZE extent(HFONT font, const std::wstring& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

HFONT drawnFont(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)); }

// How many pixels a text leaves dark, drawn in black on white in a font.
int darkPixels(HFONT font, const std::wstring& text) {
    const SIZE size = extent(font, text);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const platform::GdiObject<HBITMAP> canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    int dark = -1;
    if (canvas && dc) {
        const platform::SelectedObject onCanvas(dc, canvas.get());
        const platform::SelectedObject inFont(dc, font);
        const RECT all{0, 0, size.cx, size.cy};
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, text.c_str(), static_cast<UINT>(text.size()), nullptr);
        GdiFlush();
        dark = 0;
        const auto* pixel = static_cast<const std::uint8_t*>(bits);
        for (long i = 0; i < static_cast<long>(size.cx) * size.cy; ++i, pixel += 4)
            dark += pixel[0] + pixel[1] + pixel[2] < 3 * 128;
    }
    if (dc) DeleteDC(dc);
    return dark;
}

// The part of a window that shows: its region's box, where it has one.
RECT shownPlaceOf(HWND hwnd) {
    RECT box{};
    const int kind = GetWindowRgnBox(hwnd, &box);
    if (kind != SIMPLEREGION && kind != COMPLEXREGION) return support::placeInParent(hwnd);
    const RECT place = support::placeInParent(hwnd);
    OffsetRect(&box, place.left, place.top);
    return box;
}

SIZE clientOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// What the system does when the window moves to a monitor of another DPI.
void moveToMonitorOf(ui::Form& form, int dpi) {
    RECT suggested{};
    GetWindowRect(form.handle(), &suggested);
    SendMessageW(form.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override { wintest::recordedErrors().clear(); }

    std::map<std::string, const ui::Wnd*> controlsOf(const TForm1& f) {
        return {{"Lab_Prosm", &f.Lab_Prosm},   {"Bevel2", &f.Bevel2},         {"Bevel3", &f.Bevel3},
                {"Bevel1", &f.Bevel1},         {"Image1", &f.Image1},         {"Lab_Sec", &f.Lab_Sec},
                {"Lab_Min", &f.Lab_Min},       {"Lab_Close", &f.Lab_Close},   {"CB_Close", &f.CB_Close},
                {"DLBox", &f.DLBox},           {"DCBox", &f.DCBox},           {"FLBox", &f.FLBox},
                {"Pan_Cancel", &f.Pan_Cancel}, {"Pan_Chang", &f.Pan_Chang},   {"Pan_Save", &f.Pan_Save},
                {"CB_Change", &f.CB_Change},   {"CB_Hide", &f.CB_Hide},       {"Pan_Hide", &f.Pan_Hide},
                {"Pan_Close", &f.Pan_Close},   {"RxSpin_Sec", &f.RxSpin_Sec}, {"Pan_Help", &f.Pan_Help},
                {"CB_ChangeTime", &f.CB_ChangeTime}, {"RxSpin_Min", &f.RxSpin_Min}, {"Pan_Aply", &f.Pan_Aply},
                {"CB_Autorun", &f.CB_Autorun}, {"SBar1", &f.SBar1},           {"SText_Post", &f.SText_Post},
                {"CB_Random", &f.CB_Random}};
    }

    support::TempFolder folder;
    wintest::WatchingServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
};

// Moved back and forth between scales, every control ends where a fresh start
// at the last scale puts it: no rounding piles up.
TEST_F(Layout, EveryControlLiesWhereAFreshStartAtThatScalePutsIt) {
    TForm1 main;
    const std::map<std::string, const ui::Wnd*> controls = controlsOf(main);
    for (int dpi : {144, 120, 96, 192, 120, 144, 96, 144, 192, 96}) {
        moveToMonitorOf(main, dpi);
        for (const Place& row : kPlaces.at(dpi)) {
            SCOPED_TRACE(std::string(row.control) + " at " + std::to_string(dpi) + " dpi");
            const RECT r = support::placeInParent(controls.at(row.control)->handle());
            EXPECT_EQ(r.left, row.left);
            EXPECT_EQ(r.top, row.top);
            EXPECT_EQ(r.right - r.left, row.width);
            EXPECT_EQ(r.bottom - r.top, row.height);
        }
    }
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

// --- the fit check -----------------------------------------------------------

class FitCheck : public Layout {
protected:
    // The scales each kind of prefix is checked at.
    static std::vector<int> scales() {
        const std::string kind = wintest::prefixKind();
        if (kind == "russian") return {96, 120, 144, 168, 192, 240};
        if (kind == "hidpi") return {144};
        return {96, 144};
    }

    void fits(const std::string& what, SIZE text, SIZE room) {
        EXPECT_LE(text.cx, room.cx) << what << ": " << text.cx << " px of text in " << room.cx << " px";
        EXPECT_LE(text.cy, room.cy) << what << ": " << text.cy << " px high in " << room.cy << " px";
    }

    // A line as high as the Russian set-up's at 96 dpi, scaled, within 10 %.
    void scaledHeight(const std::string& what, SIZE text, int at96) {
        const double want = at96 * dpi_ / 96.0;
        EXPECT_LE(std::abs(text.cy - want), want * 0.1)
            << what << ": lines " << text.cy << " px high, " << want << " px wanted";
    }

    void checkText(const std::string& what, HWND hwnd, const std::wstring& text, SIZE room, int at96) {
        const SIZE size = extent(drawnFont(hwnd), text);
        fits(what, size, room);
        scaledHeight(what, size, at96);
    }

    int px(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }

    void checkMainWindow(const TForm1& f) {
        // Labels: the whole client area.
        for (const ui::Label* label : {&f.Lab_Prosm, &f.Lab_Sec, &f.Lab_Min, &f.Lab_Close}) {
            const std::wstring text = platform::widen(label->text());
            checkText(label->text(), label->handle(), text, clientOf(label->handle()),
                      label == &f.Lab_Prosm ? kLineHeight13 : kLineHeight11);
        }
        // Panel buttons: inside their one-pixel border.
        for (const ui::PanelButton* panel :
             {&f.Pan_Chang, &f.Pan_Save, &f.Pan_Help, &f.Pan_Aply, &f.Pan_Hide, &f.Pan_Cancel, &f.Pan_Close}) {
            SIZE room = clientOf(panel->handle());
            room.cx -= 2 * px(1);
            room.cy -= 2 * px(1);
            checkText(panel->text(), panel->handle(), platform::widen(panel->text()), room, kLineHeight11);
        }
        // Check boxes: beside the box and its gap (13 + 4 pixels at 96 dpi).
        // "Выход через" shows only its first two words; the rest lies under the
        // seconds field by design.
        for (const ui::CheckBox* box :
             {&f.CB_Autorun, &f.CB_Change, &f.CB_ChangeTime, &f.CB_Random, &f.CB_Hide, &f.CB_Close}) {
            std::wstring text = platform::widen(box->text());
            if (box == &f.CB_Close) text = text.substr(0, text.find(L"   "));
            SIZE room = clientOf(box->handle());
            room.cx -= px(13 + 4);
            checkText(platform::narrow(text), box->handle(), text, room, kLineHeight11);
        }
        // Spin fields: the digits beside the buttons, which follow the scale,
        // and centred in the field's height
        // (at 96 dpi their window is 16 pixels wide, its last column under the
        // field's right edge).
        for (const ui::SpinEdit* spin : {&f.RxSpin_Min, &f.RxSpin_Sec}) {
            const SIZE client = clientOf(spin->handle());
            const RECT buttons = support::placeInParent(spin->buttons());
            EXPECT_EQ(buttons.left, client.cx - px(15)) << spin->text() << ": place of the buttons";
            EXPECT_EQ(buttons.right - buttons.left, px(16)) << spin->text() << ": width of the buttons";
            EXPECT_EQ(buttons.bottom - buttons.top, client.cy) << spin->text() << ": height of the buttons";
            checkText(spin->text(), spin->handle(), L"888", {client.cx - px(15), client.cy}, kLineHeight11);
            // The digits in the middle of the field's height.
            const LRESULT at = SendMessageW(spin->handle(), EM_POSFROMCHAR, 0, 0);
            const int top = static_cast<short>(HIWORD(at));
            const int below = client.cy - top - extent(drawnFont(spin->handle()), L"888").cy;
            EXPECT_LE(std::abs(below - top), 1)
                << spin->text() << ": digits " << top << " px from the top, " << below << " from the bottom";
        }
        // The status bar: each text inside its panel, " Автор -" ending before
        // the link, whose name follows it at the distance it has at 96 dpi.
        HWND bar = f.SBar1.handle();
        for (int i : {0, 2, 4}) {
            RECT part{};
            SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part));
            const std::wstring text = platform::widen(f.SBar1.panelText(i));
            checkText(f.SBar1.panelText(i), bar, text, {part.right - part.left - 2 * px(2), part.bottom - part.top},
                      kLineHeight11);
        }
        RECT first{};
        SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
        const RECT barPlace = support::placeInParent(bar);
        const int authorEnd = barPlace.left + first.left + px(2) + extent(drawnFont(bar), L" Автор -").cx;
        const RECT link = support::placeInParent(f.SText_Post.handle());
        const std::wstring linkText = platform::widen(f.SText_Post.text());
        const SIZE linkSize = extent(drawnFont(f.SText_Post.handle()), linkText);
        checkText(f.SText_Post.text(), f.SText_Post.handle(), linkText, clientOf(f.SText_Post.handle()),
                  kLineHeight11);
        const int linkStart = link.left + (link.right - link.left - linkSize.cx) / 2;
        EXPECT_LE(authorEnd, link.left) << "\" Автор -\" runs under the link";
        EXPECT_LE(linkStart - authorEnd, px(16)) << "the link stands apart from \" Автор -\"";
        // List boxes: an item holds a line of the list's font.
        for (const ui::ListBox* list : {static_cast<const ui::ListBox*>(&f.DLBox), static_cast<const ui::ListBox*>(&f.FLBox)}) {
            const SIZE line = extent(drawnFont(list->handle()), L"Жж");
            EXPECT_GE(list->itemHeight(), line.cy) << "items of " << (list == &f.FLBox ? "FLBox" : "DLBox");
        }
        const int driveItem = static_cast<int>(SendMessageW(f.DCBox.handle(), CB_GETITEMHEIGHT, 0, 0));
        EXPECT_GE(driveItem, extent(drawnFont(f.DCBox.handle()), L"Жж").cy) << "items of DCBox";
    }

    void checkHelpWindow(const TForm2& f) {
        for (const ui::Wnd* label : std::vector<const ui::Wnd*>{&f.SText_PName, &f.SText_Post, &f.SText_Site}) {
            checkText(label->text(), label->handle(), platform::widen(label->text()), clientOf(label->handle()),
                      label == &f.SText_PName ? kTitleLineHeight : kLineHeight13);
        }
        // The header band: its date line is one line, and no label of the band
        // lies over its words.
        HWND band = f.Memo2.handle();
        EXPECT_EQ(SendMessageW(band, EM_GETLINECOUNT, 0, 0), 4) << "the date line wraps";
        const std::vector<std::string> lines = f.Memo2.lines();
        ASSERT_EQ(lines.size(), 4u);
        const std::wstring dateLine = platform::widen(lines[3]);
        const LRESULT lineStart = SendMessageW(band, EM_LINEINDEX, 3, 0);
        HFONT bandFont = drawnFont(band);
        const int lineHeight = extent(bandFont, L"Жж").cy;
        scaledHeight("the header band", {0, lineHeight}, kLineHeight13);
        // Each word of the date line (the town, the date) as a rectangle.
        size_t at = 0;
        while (at < dateLine.size()) {
            const size_t start = dateLine.find_first_not_of(L' ', at);
            if (start == std::wstring::npos) break;
            size_t end = dateLine.find(L"  ", start);
            if (end == std::wstring::npos) end = dateLine.size();
            const LRESULT pos = SendMessageW(band, EM_POSFROMCHAR, static_cast<WPARAM>(lineStart + start), 0);
            POINT corner{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
            MapWindowPoints(band, f.handle(), &corner, 1);
            const SIZE size = extent(bandFont, dateLine.substr(start, end - start));
            const RECT word{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
            for (const ui::Wnd* label : std::vector<const ui::Wnd*>{&f.SText_PName, &f.SText_Post, &f.SText_Site}) {
                const RECT over = shownPlaceOf(label->handle());
                RECT common{};
                EXPECT_FALSE(IntersectRect(&common, &over, &word))
                    << label->text() << " covers \"" << platform::narrow(dateLine.substr(start, end - start)) << "\"";
            }
            at = end;
        }
        // The help text: every line as the program broke it (no line broken
        // again by the control), filling the width it has.
        HWND text = f.Memo1.handle();
        const std::vector<std::string> helpLines = f.Memo1.lines();
        std::string brokenAgain;
        const auto visible = static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0));
        for (int i = 0, line = 0; i < visible && brokenAgain.empty(); ++i, ++line) {
            const auto start = SendMessageW(text, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
            const auto length = SendMessageW(text, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
            if (line < static_cast<int>(helpLines.size()) &&
                length != static_cast<LRESULT>(platform::widen(helpLines[static_cast<size_t>(line)]).size()))
                brokenAgain = helpLines[static_cast<size_t>(line)];
        }
        EXPECT_EQ(visible, static_cast<int>(helpLines.size()))
            << "the control breaks lines of the help text again, first \"" << brokenAgain << "\"";
        RECT area{};
        SendMessageW(text, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        HFONT textFont = drawnFont(text);
        int widest = 0;
        for (const std::string& line : helpLines) widest = std::max<int>(widest, extent(textFont, platform::widen(line)).cx);
        EXPECT_GE(widest * 10, (area.right - area.left) * 8)
            << "the help text fills " << widest << " of " << area.right - area.left << " px";
        scaledHeight("the help text", extent(textFont, L"Жж"), kLineHeight13);
    }

    int dpi_ = 96;
};

TEST_F(FitCheck, EveryTextFitsItsPlaceAtEveryScale) {
    TForm1 main;
    TForm2 help;
    main.show();
    help.show();
    for (int dpi : scales()) {
        SCOPED_TRACE(wintest::prefixKind() + " prefix at " + std::to_string(dpi) + " dpi");
        dpi_ = dpi;
        moveToMonitorOf(main, dpi);
        moveToMonitorOf(help, dpi);
        wintest::pump();
        ASSERT_EQ(main.dpi(), dpi);
        ASSERT_EQ(help.dpi(), dpi);
        checkMainWindow(main);
        checkHelpWindow(help);
    }
    help.hide();
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

// A bold caption draws bold at every scale, whichever face stands in for the
// design's: its letters leave clearly more ink than the same font's regular
// weight (a face that only claims to be bold leaves as much).
TEST_F(FitCheck, BoldCaptionsDrawBoldAtEveryScale) {
    TForm1 main;
    TForm2 help;
    main.show();
    help.show();
    for (int dpi : scales()) {
        moveToMonitorOf(main, dpi);
        moveToMonitorOf(help, dpi);
        wintest::pump();
        const struct {
            const char* name;
            const ui::Wnd& control;
        } captions[] = {{"Lab_Prosm", main.Lab_Prosm}, {"SText_PName", help.SText_PName}};
        for (const auto& c : captions) {
            SCOPED_TRACE(wintest::prefixKind() + " prefix at " + std::to_string(dpi) + " dpi: " + c.name);
            HFONT bold = drawnFont(c.control.handle());
            LOGFONTW lf{};
            ASSERT_TRUE(GetObjectW(bold, sizeof lf, &lf));
            ASSERT_GE(lf.lfWeight, FW_BOLD);
            lf.lfWeight = FW_NORMAL;
            const platform::GdiObject<HFONT> regular(CreateFontIndirectW(&lf));
            const std::wstring text = platform::widen(c.control.text());
            const int boldInk = darkPixels(bold, text), regularInk = darkPixels(regular.get(), text);
            ASSERT_GT(regularInk, 0);
            EXPECT_GE(boldInk * 100, regularInk * 125)
                << "\"" << c.control.text() << "\" leaves " << boldInk << " dark pixels bold, " << regularInk
                << " regular";
        }
    }
    help.hide();
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

}  // namespace
