// The help window: its look as data (places, sizes, colours, fonts), its
// texts, the links through the openLink seam, Esc and the close box, and the
// place and scroll position it keeps.
#include "help/help_form.h"

#include "app/main_form.h"
#include "help/core/help_text.h"
#include "platform/text.h"
#include "support/window_place.h"
#include "support/temp_folder.h"
#include "support/win_test_support.h"
#include "ui/application.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using app::TForm1;
using app::Form1;
using help::TForm2;
using help::Form2;

namespace {

// Every notify-icon request is answered with success without reaching the system; all other seams,
// including the recorded links, stay those of WatchingServices.
class HelpServices : public wintest::WatchingServices {
public:
    using WatchingServices::WatchingServices;
    bool notifyIcon(DWORD, NOTIFYICONDATAW&) override { return true; }
};

// Each test gets its own folder, services installed for its whole run, and a fresh main and help
// window that the globals Form1 and Form2 point at.
class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first so that each test's checks see only the errors its own steps raised.
        wintest::recordedErrors().clear();
        main = std::make_unique<TForm1>();
        Form1 = main.get();
        help = std::make_unique<TForm2>();
        Form2 = help.get();
    }

    // The help window goes before the main window. Form2 is not cleared here because destroying
    // the help window already nulls it, as BuiltOnTheFirstHelpAndKeptWithTheMainWindow checks.
    // pump then delivers what the destruction left queued.
    void TearDown() override {
        help.reset();
        main.reset();
        Form1 = nullptr;
        wintest::pump();
    }

    // Where a control lies in the help window's client area.
    // The Cyrillic bitmap "MS Sans Serif" draws the windows only where it has
    // their sizes: the Russian set-up at 96 dpi.
    static bool bitmapFaceDraws() { return wintest::prefixKind() == "russian"; }

    // Used where a TrueType face replaces the bitmap face, so height is checked by line rather
    // than by name and size.
    static int lineHeight(const ui::Wnd& control) { return wintest::lineHeight(control.fontHandle()); }

    // Maps each colour the control paints to its pixel count.
    static std::map<COLORREF, int> paintedColours(const ui::Wnd& control) {
        return wintest::paintedColours(control.handle());
    }

    static std::wstring tooltipText(const ui::StaticLink& link) {
        return wintest::toolTipText(link.tooltip(), link.handle());
    }

    // Press and release at the same client point, so the control sees a whole click within itself;
    // LinksGoToTheShellWithTheHelpWindowAsOwner contrasts this with a release outside.
    static void clickOn(const ui::Wnd& control) {
        wintest::mouse(control.handle(), WM_LBUTTONDOWN, 20, 8, MK_LBUTTON);
        wintest::mouse(control.handle(), WM_LBUTTONUP, 20, 8);
    }

    // Declaration order is needed: services takes the folder's path and installed refers to
    // services, so they are built in that order and torn down in reverse.
    support::TempFolder folder;
    HelpServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> help;
};

TEST_F(HelpWindow, WindowIsBuiltHidden) {
    EXPECT_FALSE(IsWindowVisible(help->handle()));
    EXPECT_FALSE(help->visible());
    EXPECT_EQ(wintest::windowText(help->handle()), "Помощь");
    RECT client{};
    GetClientRect(help->handle(), &client);
    // wintest::px turns design pixels into screen pixels, so the client must be 392 by 423 design
    // pixels at any DPI.
    EXPECT_EQ(client.right, wintest::px(392));
    EXPECT_EQ(client.bottom, wintest::px(423));
    LONG style = GetWindowLongW(help->handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // a fixed single border
    EXPECT_TRUE(help->keyPreview());
    LOGFONTW font{};
    GetObjectW(help->fontHandle(), sizeof font, &font);
    // Only on the Russian prefix are the face and the height checked by name; a negative lfHeight
    // is the character height. Elsewhere the line must be within a tenth of px(13).
    if (bitmapFaceDraws()) {
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(font.lfHeight, -wintest::px(11));
    } else {
        EXPECT_NEAR(lineHeight(*help), wintest::px(13), wintest::px(13) / 10);
    }
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(HelpWindow, ControlsAsDesigned) {
    const COLORREF teal = RGB(0, 128, 128), yellow = RGB(255, 255, 0), aqua = RGB(0, 255, 255),
                   lime = RGB(0, 255, 0);
    struct Case {
        const char* name;
        const ui::Wnd* control;
        RECT place;
        const wchar_t* face;
        int height;
        bool bold;
        bool underline;
        BYTE charset;
        COLORREF text;
    };
    // Places are left, top, right and bottom in design pixels.
    const Case cases[] = {
        {"Memo1", &help->Memo1, {0, 0, 392, 423}, L"MS Sans Serif", 13, false, false, RUSSIAN_CHARSET, yellow},
        {"Memo2", &help->Memo2, {1, 1, 374, 75}, L"MS Sans Serif", 13, false, false, RUSSIAN_CHARSET, yellow},
        {"SText_PName", &help->SText_PName, {48, 8, 345, 35}, L"Times New Roman", 20, true, false, RUSSIAN_CHARSET,
         aqua},
        {"SText_Post", &help->SText_Post, {80, 51, 280, 67}, L"MS Sans Serif", 13, false, true, RUSSIAN_CHARSET, lime},
        {"SText_Site", &help->SText_Site, {80, 32, 280, 48}, L"MS Sans Serif", 13, false, true, RUSSIAN_CHARSET, lime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = support::placeInParent(c.control->handle());
        // pxPlace takes a width and a height, so right and bottom are turned into sizes first:
        // Memo2's {1, 1, 374, 75} becomes 373 by 74 at (1, 1).
        const RECT design = wintest::pxPlace(c.place.left, c.place.top, c.place.right - c.place.left,
                                             c.place.bottom - c.place.top);
        EXPECT_EQ(r.left, design.left);
        EXPECT_EQ(r.top, design.top);
        EXPECT_EQ(r.right, design.right);
        EXPECT_EQ(r.bottom, design.bottom);

        LOGFONTW font{};
        GetObjectW(c.control->fontHandle(), sizeof font, &font);
        // Times New Roman is checked by name and size on every prefix. An "MS Sans Serif" control
        // is only checked that way where the bitmap face draws.
        if (bitmapFaceDraws() || wcscmp(c.face, L"MS Sans Serif") != 0) {
            EXPECT_STREQ(font.lfFaceName, c.face);
            EXPECT_EQ(font.lfHeight, -wintest::px(c.height));
        } else {
            // In its place a TrueType face, with lines as high as the bitmap face's.
            EXPECT_NEAR(lineHeight(*c.control), wintest::px(16), wintest::px(16) / 10);
        }
        EXPECT_EQ(font.lfWeight >= FW_BOLD, c.bold);
        EXPECT_EQ(font.lfUnderline != 0, c.underline);
        EXPECT_EQ(font.lfCharSet, c.charset);

        // Painted: mostly teal, with text in the control's colour.
        std::map<COLORREF, int> colours = paintedColours(*c.control);
        // The background is the colour with the most pixels. With the strict comparison, a tie
        // keeps the colour that comes first in the map.
        int most = 0;
        COLORREF background = 0;
        for (auto& [colour, n] : colours)
            if (n > most) most = n, background = colour;
        EXPECT_EQ(background, teal);
        // operator[] inserts a count of 0 for a colour that was never painted, so that case fails
        // the check rather than throwing.
        EXPECT_GT(colours[c.text], 10);
    }
}

TEST_F(HelpWindow, StackingAndTabOrder) {
    std::vector<HWND> topToBottom;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT steps downward, so the list runs from top
    // to bottom.
    for (HWND w = GetWindow(help->handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) topToBottom.push_back(w);
    const std::vector<HWND> expected = {help->SText_Site.handle(), help->SText_Post.handle(),
                                        help->SText_PName.handle(), help->Memo2.handle(), help->Memo1.handle()};
    EXPECT_EQ(topToBottom, expected);

    EXPECT_EQ(help->tabOrder(), std::vector<ui::Wnd*>{&help->Memo1});
    EXPECT_TRUE(GetWindowLongW(help->Memo1.handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(help->Memo2.handle(), GWL_STYLE) & WS_TABSTOP);

    struct Memo {
        const char* name;
        const ui::Memo* memo;
        bool scrollBar;
        bool border;
    };
    // Memo1 has a vertical scroll bar and a sunken edge; Memo2 has neither.
    for (const Memo& m : {Memo{"Memo1", &help->Memo1, true, true}, Memo{"Memo2", &help->Memo2, false, false}}) {
        SCOPED_TRACE(m.name);
        LONG style = GetWindowLongW(m.memo->handle(), GWL_STYLE);
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_TRUE(style & ES_READONLY);
        EXPECT_EQ((style & WS_VSCROLL) != 0, m.scrollBar);
        EXPECT_EQ((GetWindowLongW(m.memo->handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, m.border);
    }
    // The links' texts are centred: as much room left of the ink as right of it.
    for (const ui::StaticLink* link : {&help->SText_Site, &help->SText_Post}) {
        SCOPED_TRACE(link->text());
        const SIZE size = link->clientSize();
        const std::vector<COLORREF> pixels = wintest::paintedPixels(link->handle());
        // The top-left pixel is taken as the background, and every other colour counts as ink.
        const COLORREF background = pixels.front();
        int first = size.cx, last = -1;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (pixels[static_cast<size_t>(y * size.cx + x)] != background) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        // With no ink, first stays at cx and last at -1, so this stops the margin check from
        // running on nothing.
        ASSERT_LE(first, last);
        // The left margin is first and the right one is cx - 1 - last. For example, cx 200 with
        // ink from 40 to 158 gives margins of 40 and 41, which passes.
        EXPECT_LE(std::abs(first - (size.cx - 1 - last)), 1);
    }
}

TEST_F(HelpWindow, Texts) {
    std::string joined;
    // Lines are joined with CRLF, the line break the multiline edit holds.
    for (size_t i = 0; i < help::kHelpLines.size(); ++i) joined += (i ? "\r\n" : "") + std::string(help::kHelpLines[i]);
    if (bitmapFaceDraws()) {
        EXPECT_EQ(help->Memo1.text(), joined);
    } else {
        // In another face the paragraphs are filled anew: the same words, in order.
        const auto words = [](const std::string& text) {
            std::vector<std::string> found;
            std::string word;
            // The appended space flushes the last word.
            for (char ch : text + " ") {
                if (ch == ' ' || ch == '\r' || ch == '\n') {
                    if (!word.empty()) found.push_back(word);
                    word.clear();
                } else {
                    word += ch;
                }
            }
            return found;
        };
        EXPECT_EQ(words(help->Memo1.text()), words(joined));
    }

    std::vector<std::string> band = help->Memo2.lines();
    ASSERT_EQ(band.size(), 4u);
    EXPECT_EQ(band[0], "");
    EXPECT_EQ(band[1], "");
    EXPECT_EQ(band[2], "");
    EXPECT_EQ(band[3].rfind("     г. Энск ", 0), 0u) << band[3];
    const std::string date = "декабрь 2026";
    ASSERT_GE(band[3].size(), date.size());
    EXPECT_EQ(band[3].substr(band[3].size() - date.size()), date);
    // Asks the control itself, so the band must also show as four lines, not only hold four.
    EXPECT_EQ(SendMessageW(help->Memo2.handle(), EM_GETLINECOUNT, 0, 0), 4);
    // The date stands in the right part of the band.
    std::wstring wide = platform::widen(help->Memo2.text());
    // EM_POSFROMCHAR counts UTF-16 characters, so the index is taken from the widened text. The
    // tail must start right of half of 373, Memo2's design width.
    LRESULT at = SendMessageW(help->Memo2.handle(), EM_POSFROMCHAR, wide.size() - platform::widen(date).size(), 0);
    EXPECT_GT(static_cast<short>(LOWORD(at)), 373 / 2);

    EXPECT_EQ(help->SText_PName.text(), "Murvane  ver 1.1");
    EXPECT_EQ(help->SText_Site.text(), "www.murvane.example.org");
    EXPECT_EQ(help->SText_Post.text(), "Murvane Team");
    EXPECT_EQ(tooltipText(help->SText_Site), L"Посетить сайт:\r\nwww.murvane.example.org");
    EXPECT_EQ(tooltipText(help->SText_Post), L"Написать автору:\r\nAuthor@Murvane.example.com");
}

TEST_F(HelpWindow, LinksGoToTheShellWithTheHelpWindowAsOwner) {
    clickOn(help->SText_Site);
    clickOn(help->SText_Post);
    // Each recorded link is a pair of the owner window and the target handed to openLink.
    ASSERT_EQ(services.links.size(), 2u);
    EXPECT_EQ(services.links[0].first, help->handle());
    EXPECT_EQ(services.links[0].second, "http://www.murvane.example.org");
    EXPECT_EQ(services.links[1].first, help->handle());
    EXPECT_EQ(services.links[1].second, "mailto:author@murvane.example.com?subject=Murvane  ver 1.1");

    // A press that leaves the link before the release opens nothing.
    wintest::mouse(help->SText_Site.handle(), WM_LBUTTONDOWN, 20, 8, MK_LBUTTON);
    // px(250) lies past the link's 200-pixel design width, so the release is outside it.
    wintest::mouse(help->SText_Site.handle(), WM_LBUTTONUP, wintest::px(250), 8);
    EXPECT_EQ(services.links.size(), 2u);
}

TEST_F(HelpWindow, EscAndTheCloseBoxHideOnlyTheHelpWindow) {
    main->show();
    struct Case {
        const char* name;
        void (*close)(TForm2&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of Case. In
    // lParam 0x00010001, the repeat count is 1 and the scan code is 1.
    const Case cases[] = {
        {"Esc in the help text",
         [](TForm2& f) { SendMessageW(f.Memo1.handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
        {"Esc in the window", [](TForm2& f) { SendMessageW(f.handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
        {"close box", [](TForm2& f) { SendMessageW(f.handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->Pan_HelpClick(nullptr);
        ASSERT_TRUE(IsWindowVisible(help->handle()));
        // Scan code 0x50 with the extended-key bit set. Only Esc may hide the window.
        SendMessageW(help->Memo1.handle(), WM_KEYDOWN, VK_DOWN, 0x01500001);  // any other key: nothing
        EXPECT_TRUE(IsWindowVisible(help->handle()));
        c.close(*help);
        wintest::pump();
        EXPECT_FALSE(IsWindowVisible(help->handle()));
        // The window is hidden, not destroyed, and the main window and the application are left
        // running.
        EXPECT_TRUE(IsWindow(help->handle()));
        EXPECT_TRUE(IsWindowVisible(main->handle()));
        EXPECT_FALSE(ui::application().terminated());
    }
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(HelpWindow, HelpTwiceLeavesOneWindowInFront) {
    main->show();
    main->Pan_HelpClick(nullptr);
    main->bringToFront();
    main->Pan_HelpClick(nullptr);
    int helpWindows = 0;
    // Counts the top-level windows of this process titled "Помощь"; two clicks must still leave
    // exactly one.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() && wintest::windowText(w) == "Помощь") ++helpWindows;
    }
    EXPECT_EQ(helpWindows, 1);
    EXPECT_TRUE(IsWindowVisible(help->handle()));
    // The help window lies above the main window, which stays usable.
    EXPECT_TRUE(support::liesAbove(help->handle(), main->handle()));
    // The main window stays enabled, so the help window is not shown modally.
    EXPECT_TRUE(IsWindowEnabled(main->handle()));
}

TEST_F(HelpWindow, KeepsItsPlaceAndScrollPosition) {
    main->Pan_HelpClick(nullptr);
    RECT r = support::screenRect(help->handle());
    int w = r.right - r.left, h = r.bottom - r.top;
    // The first showing is centred and clamped at 0. A 600-pixel-wide window on a 1920-pixel
    // screen gives a left of 660.
    EXPECT_EQ(r.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2));
    EXPECT_EQ(r.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2));

    SetWindowPos(help->handle(), nullptr, 17, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageW(help->Memo1.handle(), EM_LINESCROLL, 0, 20);
    LRESULT firstLine = SendMessageW(help->Memo1.handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(firstLine, 0);
    SendMessageW(help->handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ASSERT_FALSE(IsWindowVisible(help->handle()));

    main->Pan_HelpClick(nullptr);
    r = support::screenRect(help->handle());
    EXPECT_EQ(r.left, 17);
    EXPECT_EQ(r.top, 23);
    EXPECT_EQ(SendMessageW(help->Memo1.handle(), EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
}

// The program builds the help window on the first "Помощь", not at start: the
// same hidden window then, kept for every later "Помощь" and gone with the main window.
TEST_F(HelpWindow, BuiltOnTheFirstHelpAndKeptWithTheMainWindow) {
    help.reset();
    // Destroying the help window nulls the global, so the click below must build a new one.
    ASSERT_EQ(Form2, nullptr);
    main->show();
    main->Pan_HelpClick(nullptr);
    ASSERT_NE(Form2, nullptr);
    TForm2* const built = Form2;
    EXPECT_TRUE(IsWindowVisible(built->handle()));
    EXPECT_EQ(wintest::windowText(built->handle()), "Помощь");
    const HWND window = built->handle();
    SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_FALSE(IsWindowVisible(window));
    main->Pan_HelpClick(nullptr);
    EXPECT_EQ(Form2, built);
    EXPECT_EQ(built->handle(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    // Destroying the main window also destroys the help window it built and clears Form2.
    main.reset();
    Form1 = nullptr;
    EXPECT_EQ(Form2, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(HelpWindow, HeaderBandHandsTheFocusToTheHelpText) {
    main->Pan_HelpClick(nullptr);
    SetForegroundWindow(help->handle());
    SetFocus(help->Memo2.handle());
    EXPECT_EQ(GetFocus(), help->Memo1.handle());
    // Focus is moved away first, so the click on the band below has something to prove.
    SetFocus(help->handle());
    ASSERT_NE(GetFocus(), help->Memo1.handle());
    wintest::mouse(help->Memo2.handle(), WM_LBUTTONDOWN, 30, 60, MK_LBUTTON);
    wintest::mouse(help->Memo2.handle(), WM_LBUTTONUP, 30, 60);
    EXPECT_EQ(GetFocus(), help->Memo1.handle());
}

}  // namespace
