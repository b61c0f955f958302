/*
 * Picks and builds the fonts, brushes and bevels that the controls draw with. A Font that asks for
 * the bitmap design face is checked by decideFace against the screen: the face is kept only if GDI
 * really maps it as a raster font of exactly the scaled character height. Otherwise the first
 * TrueType substitute present in the character set is used, then the system's message font face.
 * chooseFace caches each decision, and FontHandle turns the choice into a GDI font, sizing a
 * substitute by the bitmap face's line height. A Color with kSystemColor set names a system colour
 * index in its low byte; any other Color is a plain RGB value.
 */
#include "platform/ui/graphics.h"

#include "platform/text.h"
#include "platform/ui/dpi.h"

#include <map>
#include <tuple>

namespace ui {
namespace {

// The only face decideFace may replace; every other face is used exactly as asked.
constexpr wchar_t kDesignFace[] = L"MS Sans Serif";

// A negative lfHeight asks GDI for a character height (cell height minus internal leading) rather
// than a cell height, which is the measure bitmapHasHeight checks. lstrcpynW cuts a longer face
// name to LF_FACESIZE - 1 characters plus the terminator.
LOGFONTW logFont(const std::wstring& face, BYTE charset, int pixelHeight, bool bold) {
    LOGFONTW lf{};
    lf.lfHeight = -pixelHeight;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    return lf;
}

// Filled in by enumeration: raster for bitmap variants, outline for any variant without
// RASTER_FONTTYPE.
struct FaceKinds {
    bool raster = false;
    bool outline = false;
};

// Each enumerated variant sets one flag; returning 1 keeps the enumeration going so that both
// kinds can be seen.
int CALLBACK noteFaceKind(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM data) {
    auto* kinds = reinterpret_cast<FaceKinds*>(data);
    (type & RASTER_FONTTYPE ? kinds->raster : kinds->outline) = true;
    return 1;
}

// Which kinds of the face the system has with that character set.
FaceKinds listedFace(HDC dc, const std::wstring& face, BYTE charset) {
    // Face and charset narrow the enumeration to that family in that character set.
    LOGFONTW query{};
    query.lfCharSet = charset;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    FaceKinds kinds;
    // The return value is ignored: if nothing matches, both flags stay false.
    EnumFontFamiliesExW(dc, &query, noteFaceKind, reinterpret_cast<LPARAM>(&kinds), 0);
    return kinds;
}

// Whether the bitmap face has a size of exactly that character height.
bool bitmapHasHeight(HDC dc, const std::wstring& face, BYTE charset, int pixelHeight, bool bold) {
    // Creating the font and selecting it into the screen DC shows what GDI actually maps to, which
    // may be another face or a scaled one.
    const LOGFONTW lf = logFont(face, charset, pixelHeight, bold);
    const platform::GdiObject<HFONT> font(CreateFontIndirectW(&lf));
    if (!font) return false;
    const platform::SelectedObject selected(dc, font.get());
    TEXTMETRICW metrics{};
    wchar_t drawnFace[LF_FACESIZE] = {};
    if (!GetTextMetricsW(dc, &metrics) || !GetTextFaceW(dc, LF_FACESIZE, drawnFace)) return false;
    // Raster means neither the vector nor the TrueType bit is set in tmPitchAndFamily.
    const bool raster = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
    // All four must hold. For an asked height of 11, a mapped font with tmHeight 13 and
    // tmInternalLeading 2 passes; one with tmHeight 14 does not.
    return raster && metrics.tmCharSet == charset && lstrcmpiW(drawnFace, face.c_str()) == 0 &&
           metrics.tmHeight - metrics.tmInternalLeading == pixelHeight;
}

// The line height of the bitmap "MS Sans Serif" for a character height: a
// fifth more.
int bitmapLineHeight(int characterHeight) { return (characterHeight * 6 + 2) / 5; }

// Order of the decision: a foreign face as asked; no screen DC, as asked; a fitting bitmap size,
// as asked; then the substitutes; then the message font face; and last the asked face again, not
// TrueType.
FaceChoice decideFace(const Font& font, int dpi) {
    const std::wstring asked = platform::widen(font.face);
    // The comparison ignores case, so "ms sans serif" also goes through the checks.
    if (lstrcmpiW(asked.c_str(), kDesignFace) != 0) return {asked, false};
    const platform::WindowDC screen(nullptr);
    HDC dc = screen.get();
    if (!dc) return {asked, false};
    const int pixelHeight = scaled(font.height, dpi);
    if (listedFace(dc, asked, font.charset).raster && bitmapHasHeight(dc, asked, font.charset, pixelHeight, font.bold))
        return {asked, false};
    // A substitute counts only if it has an outline variant in the font's character set.
    for (const wchar_t* face : {L"Microsoft Sans Serif", L"Tahoma"})
        if (listedFace(dc, face, font.charset).outline) return {face, true};
    // An empty name means there is no message font face to fall back on.
    const std::wstring message = messageFontFace(dpi);
    if (!message.empty()) return {message, true};
    return {asked, false};
}

}  // namespace

// The key holds only what decideFace reads; italic, underline and colour don't change the choice.
// Entries are never removed, so each decision holds for the rest of the run.
FaceChoice chooseFace(const Font& font, int dpi) {
    using Key = std::tuple<std::string, int, bool, BYTE, int>;
    static std::map<Key, FaceChoice> decided;
    const Key key{font.face, font.height, font.bold, font.charset, dpi};
    auto found = decided.find(key);
    // decideFace runs only on a miss.
    if (found == decided.end()) found = decided.emplace(key, decideFace(font, dpi)).first;
    return found->second;
}

// With kSystemColor set, the low byte goes to GetSysColor, e.g. kSystemColor | COLOR_WINDOW gives
// the current window colour; otherwise the low 24 bits are the COLORREF.
COLORREF toColorRef(Color color) {
    if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

// Colour is left out of the comparison, so two fonts that differ only in text colour count as the
// same face.
bool Font::sameFace(const Font& other) const {
    return face == other.face && height == other.height && bold == other.bold && italic == other.italic &&
           underline == other.underline && charset == other.charset;
}

// Builds the GDI font for font at dpi from the face chosen for it.
FontHandle::FontHandle(const Font& font, int dpi) {
    const FaceChoice choice = chooseFace(font, dpi);
    LOGFONTW lf = logFont(choice.face, font.charset, scaled(font.height, dpi), font.bold);
    // A TrueType face in place of the bitmap one is asked for by the height of
    // the bitmap face's lines (11 -> 13, 13 -> 16), scaled: its lines are as
    // high as the layout's, and its letters no wider than they must be.
    if (choice.trueType) lf.lfHeight = scaled(bitmapLineHeight(font.height), dpi);
    // Italic and underline are applied after the choice; they don't take part in it.
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    // Keeps the font mapper on TrueType faces for a substitute.
    if (choice.trueType) lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font_.reset(CreateFontIndirectW(&lf));
    if (!font_) font_.reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));  // deleting it does nothing
}

// A system colour uses the system's shared brush, which owned_ doesn't hold; only a solid brush
// made here is owned.
Brush::Brush(Color color) : color_(color) {
    if (color & kSystemColor) {
        brush_ = GetSysColorBrush(static_cast<int>(color & 0xFF));
    } else {
        owned_.reset(CreateSolidBrush(toColorRef(color)));
        brush_ = owned_.get();
    }
}

// Draws up to width rings inward from rect: raised puts the highlight top-left and the shadow
// bottom-right, sunken swaps them. ExtTextOutW with ETO_OPAQUE and no text fills a rectangle with
// the background colour.
void drawBevel(HDC dc, const RECT& rect, BevelCut cut, int width) {
    if (cut == BevelCut::None) return;
    COLORREF topLeft = GetSysColor(cut == BevelCut::Raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    COLORREF bottomRight = GetSysColor(cut == BevelCut::Raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0 || width <= 0) return;
    COLORREF old = SetBkColor(dc, topLeft);
    // Each ring: top and left lines in the first colour, right and bottom in the other.
    for (int i = 0; i < width && 2 * i < w && 2 * i < h; ++i) {
        const RECT r{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
        SetBkColor(dc, topLeft);
        // The top line stops one pixel short of the right edge and the left line one short of the
        // bottom, so those corner pixels get the bottom-right colour.
        RECT line{r.left, r.top, r.right - 1, r.top + 1};
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
        line = {r.left, r.top, r.left + 1, r.bottom - 1};
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
        SetBkColor(dc, bottomRight);
        line = {r.right - 1, r.top, r.right, r.bottom};
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
        line = {r.left, r.bottom - 1, r.right, r.bottom};
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    }
    // Leaves the DC's background colour as it found it.
    SetBkColor(dc, old);
}

}  // namespace ui
