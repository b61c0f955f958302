#include "platform/ui/graphics.h"

#include "platform/text.h"
#include "platform/ui/dpi.h"

namespace ui {

COLORREF toColorRef(Color color) {
    if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

bool Font::sameFace(const Font& other) const {
    return face == other.face && height == other.height && bold == other.bold && italic == other.italic &&
           underline == other.underline && charset == other.charset;
}

FontHandle::FontHandle(const Font& font, int dpi) {
    LOGFONTW lf{};
    lf.lfHeight = -scaled(font.height, dpi);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfCharSet = font.charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    std::wstring face = platform::widen(font.face);
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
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
