#include "platform/ui/graphics.h"

#include "platform/text.h"

namespace ui {

COLORREF toColorRef(Color color) {
    if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

bool Font::sameFace(const Font& other) const {
    return face == other.face && height == other.height && bold == other.bold && italic == other.italic &&
           underline == other.underline && charset == other.charset;
}

FontHandle::FontHandle(const Font& font) {
    LOGFONTW lf{};
    lf.lfHeight = -font.height;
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

void drawBevel(HDC dc, const RECT& rect, BevelCut cut) {
    if (cut == BevelCut::None) return;
    COLORREF topLeft = GetSysColor(cut == BevelCut::Raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    COLORREF bottomRight = GetSysColor(cut == BevelCut::Raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    COLORREF old = SetBkColor(dc, topLeft);
    RECT line{rect.left, rect.top, rect.right - 1, rect.top + 1};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    line = {rect.left, rect.top, rect.left + 1, rect.bottom - 1};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    SetBkColor(dc, bottomRight);
    line = {rect.right - 1, rect.top, rect.right, rect.bottom};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    line = {rect.left, rect.bottom - 1, rect.right, rect.bottom};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

}  // namespace ui
