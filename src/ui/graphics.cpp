#include "ui/graphics.h"

#include "platform/text.h"
#include "ui/dpi.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace ui {
namespace {

constexpr wchar_t kDesignFace[] = L"MS Sans Serif";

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

struct FaceKinds {
    bool raster = false;
    bool outline = false;
};

int CALLBACK noteFaceKind(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM data) {
    auto* kinds = reinterpret_cast<FaceKinds*>(data);
    (type & RASTER_FONTTYPE ? kinds->raster : kinds->outline) = true;
    return 1;
}

// Which kinds of the face the system has with that character set.
FaceKinds listedFace(HDC dc, const std::wstring& face, BYTE charset) {
    LOGFONTW query{};
    query.lfCharSet = charset;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    FaceKinds kinds;
    EnumFontFamiliesExW(dc, &query, noteFaceKind, reinterpret_cast<LPARAM>(&kinds), 0);
    return kinds;
}

// Whether the bitmap face has a size of exactly that character height.
bool bitmapHasHeight(HDC dc, const std::wstring& face, BYTE charset, int pixelHeight, bool bold) {
    const LOGFONTW lf = logFont(face, charset, pixelHeight, bold);
    const platform::GdiObject<HFONT> font(CreateFontIndirectW(&lf));
    if (!font) return false;
    const platform::SelectedObject selected(dc, font.get());
    TEXTMETRICW metrics{};
    wchar_t drawnFace[LF_FACESIZE] = {};
    if (!GetTextMetricsW(dc, &metrics) || !GetTextFaceW(dc, LF_FACESIZE, drawnFace)) return false;
    const bool raster = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
    return raster && metrics.tmCharSet == charset && lstrcmpiW(drawnFace, face.c_str()) == 0 &&
           metrics.tmHeight - metrics.tmInternalLeading == pixelHeight;
}

// The line height of the bitmap "MS Sans Serif" for a character height: a
// fifth more.
int bitmapLineHeight(int characterHeight) { return (characterHeight * 6 + 2) / 5; }

// The widths the layout was drawn for: a line of the captions in the bitmap
// face at 13-pixel lines, 96 dpi.
constexpr wchar_t kSample[] = L"Программа будет закрыта через 500 секунд.";
constexpr int kSampleWidth = 230;

// The sample's width in a TrueType face at 13-pixel lines; none when the
// system draws it in another face.
std::optional<int> sampleWidth(HDC dc, const std::wstring& face, BYTE charset) {
    LOGFONTW lf = logFont(face, charset, 0, false);
    lf.lfHeight = 13;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    const platform::GdiObject<HFONT> font(CreateFontIndirectW(&lf));
    if (!font) return std::nullopt;
    const platform::SelectedObject selected(dc, font.get());
    wchar_t drawnFace[LF_FACESIZE] = {};
    SIZE size{};
    if (!GetTextFaceW(dc, LF_FACESIZE, drawnFace) || lstrcmpiW(drawnFace, face.c_str()) != 0) return std::nullopt;
    if (!GetTextExtentPoint32W(dc, kSample, lstrlenW(kSample), &size)) return std::nullopt;
    return size.cx;
}

int CALLBACK noteOutlineFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM data) {
    if ((type & TRUETYPE_FONTTYPE) && lf->lfFaceName[0] != L'@')
        reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(lf->lfFaceName);
    return 1;
}

FaceChoice decideFace(const Font& font, int dpi) {
    const std::wstring asked = platform::widen(font.face);
    if (lstrcmpiW(asked.c_str(), kDesignFace) != 0) return {asked, false};
    const platform::WindowDC screen(nullptr);
    HDC dc = screen.get();
    if (!dc) return {asked, false};
    const int pixelHeight = scaled(font.height, dpi);
    if (listedFace(dc, asked, font.charset).raster && bitmapHasHeight(dc, asked, font.charset, pixelHeight, font.bold))
        return {asked, false};
    // The faces Windows has for the purpose, in order, where they keep the
    // widths (within 5 %).
    const auto keepsWidths = [&](const std::wstring& face) {
        const std::optional<int> width = sampleWidth(dc, face, font.charset);
        return width && *width * 100 <= kSampleWidth * 105;
    };
    for (const std::wstring& face : {std::wstring(L"Microsoft Sans Serif"), std::wstring(L"Tahoma"), messageFontFace(dpi)})
        if (!face.empty() && listedFace(dc, face, font.charset).outline && keepsWidths(face)) return {face, true};
    // Else the Cyrillic TrueType face whose widths come nearest.
    std::vector<std::wstring> faces;
    LOGFONTW query{};
    query.lfCharSet = font.charset;
    EnumFontFamiliesExW(dc, &query, noteOutlineFace, reinterpret_cast<LPARAM>(&faces), 0);
    std::optional<std::wstring> nearest;
    int nearestBy = 0;
    for (const std::wstring& face : faces) {
        const std::optional<int> width = sampleWidth(dc, face, font.charset);
        if (!width) continue;
        const int by = std::abs(*width - kSampleWidth);
        if (!nearest || by < nearestBy) {
            nearest = face;
            nearestBy = by;
        }
    }
    if (nearest) return {*nearest, true};
    return {asked, false};
}

// The sample's width in a TrueType face asked for at lines of that height,
// and the height its lines really come to.
struct SampleSize {
    int width = 0;
    int lineHeight = 0;
};
SampleSize sampleAt(HDC dc, const std::wstring& face, const Font& font, int lineHeight) {
    LOGFONTW lf = logFont(face, font.charset, 0, font.bold);
    lf.lfHeight = lineHeight;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    const platform::GdiObject<HFONT> handle(CreateFontIndirectW(&lf));
    if (!handle) return {};
    const platform::SelectedObject selected(dc, handle.get());
    SIZE size{};
    TEXTMETRICW metrics{};
    GetTextExtentPoint32W(dc, kSample, lstrlenW(kSample), &size);
    GetTextMetricsW(dc, &metrics);
    return {size.cx, metrics.tmHeight};
}

// The line height a TrueType face stands in with: that of the bitmap face's
// lines (11 -> 13, 13 -> 16), scaled; for the regular weight lower, while the
// lines stay within a tenth of it, where the face's letters would come out
// wider than the bitmap face's at that scale.
int trueTypeLineHeight(const std::wstring& face, const Font& font, int dpi) {
    const int line96 = bitmapLineHeight(font.height);
    const int wanted = scaled(line96, dpi);
    if (font.bold) return wanted;
    using Key = std::tuple<std::wstring, int, int>;
    static std::map<Key, int> decided;
    const Key key{face, font.height, dpi};
    if (auto found = decided.find(key); found != decided.end()) return found->second;
    int height = wanted;
    const platform::WindowDC screen(nullptr);
    if (HDC dc = screen.get()) {
        // The widths the layout has room for at this scale and size.
        const int room = MulDiv(kSampleWidth * line96, dpi, 13 * kDesignDpi);
        const auto highEnough = [&](int lines) { return lines * kDesignDpi * 10 >= line96 * dpi * 9; };
        while (sampleAt(dc, face, font, height).width > room) {
            const SampleSize lower = sampleAt(dc, face, font, height - 1);
            if (!highEnough(lower.lineHeight)) break;
            --height;
        }
    }
    decided.emplace(key, height);
    return height;
}

}  // namespace

FaceChoice chooseFace(const Font& font, int dpi) {
    using Key = std::tuple<std::string, int, bool, BYTE, int>;
    static std::map<Key, FaceChoice> decided;
    const Key key{font.face, font.height, font.bold, font.charset, dpi};
    auto found = decided.find(key);
    if (found == decided.end()) found = decided.emplace(key, decideFace(font, dpi)).first;
    return found->second;
}

COLORREF toColorRef(Color color) {
    if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

bool Font::sameFace(const Font& other) const {
    return face == other.face && height == other.height && bold == other.bold && italic == other.italic &&
           underline == other.underline && charset == other.charset;
}

FontHandle::FontHandle(const Font& font, int dpi) {
    const FaceChoice choice = chooseFace(font, dpi);
    LOGFONTW lf = logFont(choice.face, font.charset, scaled(font.height, dpi), font.bold);
    // A TrueType face in place of the bitmap one is asked for by the height of
    // its lines (see trueTypeLineHeight).
    if (choice.trueType) lf.lfHeight = trueTypeLineHeight(choice.face, font, dpi);
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    if (choice.trueType) lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font_.reset(CreateFontIndirectW(&lf));
    if (!font_) font_.reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));  // deleting it does nothing
}

Brush::Brush(Color color) : color_(color) {
    if (color & kSystemColor) {
        brush_ = GetSysColorBrush(static_cast<int>(color & 0xFF));
    } else {
        owned_.reset(CreateSolidBrush(toColorRef(color)));
        brush_ = owned_.get();
    }
}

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
    SetBkColor(dc, old);
}

}  // namespace ui
