#include "help/help_form.h"

#include "help/core/about.h"
#include "help/core/help_text.h"
#include "platform/handles.h"
#include "platform/services.h"
#include "platform/text.h"
#include "ui/application.h"

#include <algorithm>
#include <vector>

namespace help {

TForm2* Form2 = nullptr;

namespace {

ui::Font font(const char* face, int height, ui::Color color) {
    ui::Font f;
    f.face = face;
    f.height = height;
    f.color = color;
    return f;
}

// The header band's text and the help text: yellow MS Sans Serif, 13 pixels.
ui::Font memoFont() { return font("MS Sans Serif", 13, ui::colors::yellow); }

// The two links: lime, underlined.
ui::Font linkFont() {
    ui::Font f = font("MS Sans Serif", 13, ui::colors::lime);
    f.underline = true;
    return f;
}

ui::Font titleFont() {
    ui::Font f = font("Times New Roman", 20, ui::colors::aqua);
    f.bold = true;
    return f;
}

int textWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// "     " + town, blanks, date: the date ends at the band's right edge, short
// of it by less than two blanks, measured in the band's own font so that the
// line never wraps.
std::string headerLine(const ui::Memo& band) {
    const std::wstring indent = L"     ";
    const std::wstring left = indent + platform::widen(kAuthorTown);
    const std::wstring right = platform::widen(kReleaseDate);
    RECT area{};
    SendMessageW(band.handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    int blanks = 1;
    if (const platform::WindowDC bandDC(band.handle()); bandDC) {
        HDC dc = bandDC.get();
        const platform::SelectedObject selectedFont(dc, band.fontHandle());
        int blank = std::max(1, textWidth(dc, L" "));
        int room = (area.right - area.left) - textWidth(dc, left) - textWidth(dc, right) - blank;
        blanks = std::max(1, room / blank);
    }
    return platform::narrow(left + std::wstring(static_cast<size_t>(blanks), L' ') + right);
}

// The help text's empty lines at its start lead it past the header band. Where
// the font's lines come out shorter than the band's scaled height (TrueType
// faces at a high DPI), the text starts lower by the difference, so that its
// first line is not hidden under the band. At 96 dpi nothing moves.
void startBelowBand(const ui::Memo& text, const ui::Memo& band) {
    int lineHeight = 0;
    const platform::WindowDC dc(text.handle());
    if (dc.get()) {
        const platform::SelectedObject font(dc.get(), text.fontHandle());
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc.get(), &metrics)) lineHeight = metrics.tmHeight;
    }
    size_t leading = 0;
    while (leading < kHelpLines.size() && kHelpLines[leading][0] == '\0') ++leading;
    RECT area{};  // the control's own, as its last resize or change of font set it
    SendMessageW(text.handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    POINT first{0, area.top + static_cast<int>(leading) * lineHeight};
    MapWindowPoints(text.handle(), GetParent(text.handle()), &first, 1);
    const int shortBy = band.top() + band.height() + band.scale(2) - first.y;
    if (shortBy <= 0) return;
    area.top += shortBy;
    SendMessageW(text.handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&area));
}

// A link shows only where its text is (and a pixel either side): the rest of
// its place shows the header band, whose date line may run there at scales
// where the text comes out wider. The link keeps its designed place.
void clipLinkToText(ui::StaticLink& link) {
    const SIZE client = link.clientSize();
    int width = client.cx;
    if (const platform::WindowDC dc(link.handle()); dc) {
        const platform::SelectedObject selectedFont(dc.get(), link.fontHandle());
        width = std::min<int>(client.cx, textWidth(dc.get(), platform::widen(link.text())) + 2 * link.scale(1));
    }
    const int left = (client.cx - width) / 2;
    platform::GdiObject<HRGN> shown(CreateRectRgn(left, 0, left + width, client.cy));
    if (SetWindowRgn(link.handle(), shown.get(), TRUE)) shown.release();  // the window owns the region from here on
}

// The help text as the window shows it: the lines broken by hand for the
// design's own bitmap face at 96 dpi; in any other face or at any other scale
// the paragraphs are filled anew to the width the text has.
std::vector<std::string> helpLinesFor(const ui::Memo& text) {
    std::vector<std::string> lines(kHelpLines.begin(), kHelpLines.end());
    if (text.dpi() == ui::kDesignDpi && !ui::chooseFace(text.font(), text.dpi()).trueType) return lines;
    RECT area{};
    SendMessageW(text.handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const platform::WindowDC dc(text.handle());
    if (!dc) return lines;
    const platform::SelectedObject selectedFont(dc.get(), text.fontHandle());
    return fillParagraphs(
        lines, [&](const std::string& line) { return textWidth(dc.get(), platform::widen(line)); },
        // A blank short of the edge: the control breaks a line that reaches it.
        area.right - area.left - textWidth(dc.get(), L" "));
}

}  // namespace

TForm2::TForm2() {
    ui::FormArgs args;
    args.clientWidth = 392;
    args.clientHeight = 423;
    args.caption = "Помощь";
    args.font = ui::Font{};  // MS Sans Serif, 11 pixels
    args.color = ui::colors::teal;
    args.keyPreview = true;
    create(args);
    createControls();
    bindEvents();
    ui::runEvent([this] { FormCreate(this); });
    clipLinkToText(SText_Site);  // its text is set by FormCreate
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::createControls() {
    using ui::at;
    // Bottom of the stacking order first: each control lies over the ones before it.
    Memo1.create(*this, at(0, 0, 392, 423).withFont(memoFont()).color(ui::colors::teal),
                 {/*verticalScrollBar*/ true, /*flat*/ false, /*arrowCursor*/ false, /*tabStop*/ true});

    Memo2.create(*this, at(1, 1, 373, 74).withFont(memoFont()).color(ui::colors::teal),
                 {/*verticalScrollBar*/ false, /*flat*/ true, /*arrowCursor*/ true, /*tabStop*/ false});

    SText_PName.create(*this, at(48, 8, 297, 27).caption(kApplicationTitle).withFont(titleFont()).color(ui::colors::teal));
    SText_Post.create(*this, at(80, 51, 200, 16).caption(kAuthorName).withFont(linkFont()).color(ui::colors::teal));
    SText_Site.create(*this, at(80, 32, 200, 16).withFont(linkFont()).color(ui::colors::teal));

    // A screen reader names the texts by what they are, not by the label before them.
    Memo1.setAccessibleName("Текст справки");
    Memo2.setAccessibleName("Город и дата выпуска");
    SText_Site.setAccessKey("w");
    SText_Post.setAccessKey("M");

    setTabOrder({&Memo1});
    layOutTexts();
}

void TForm2::layOutTexts() {
    Memo2.setLines({"", "", "", headerLine(Memo2)});
    clipLinkToText(SText_Post);
    clipLinkToText(SText_Site);
    startBelowBand(Memo1, Memo2);
    // After the text's area is set: setting it takes the font's margins off anew.
    Memo1.setLines(helpLinesFor(Memo1));
}

void TForm2::bindEvents() {
    onKeyDown = [this](ui::Component* sender, WORD key) { FormKeyDown(sender, key); };
    onDpiChanged = [this](ui::Component*) { layOutTexts(); };
    Memo2.onEnter = [this](ui::Component* sender) { Memo2Enter(sender); };
    SText_Site.onClick = [this](ui::Component* sender) { SText_SiteClick(sender); };
    SText_Post.onClick = [this](ui::Component* sender) { SText_PostClick(sender); };
}

void TForm2::FormCreate(ui::Component*) {
    SText_Site.setText(kAuthorSite);
    SText_Site.setHint(std::string("Посетить сайт:\r\n") + kAuthorSite);
    SText_Post.setHint(std::string("Написать автору:\r\n") + kAuthorEmail);
}

// Esc closes, and closing the help window only hides it.
void TForm2::FormKeyDown(ui::Component*, WORD key) {
    if (key == VK_ESCAPE) close();
}

// The header band keeps no caret: the focus goes on to the help text.
void TForm2::Memo2Enter(ui::Component*) { Memo1.setFocus(); }

// The shell's answer is ignored: without a browser nothing happens.
void TForm2::SText_SiteClick(ui::Component*) {
    platform::services().openLink(handle(), "http://" + platform::lowerAscii(kAuthorSite));
}

void TForm2::SText_PostClick(ui::Component*) { mailAuthor(handle()); }

void mailAuthor(HWND owner) {
    platform::services().openLink(owner, mailtoLink(kAuthorEmail, ui::application().title()));
}

}  // namespace help
