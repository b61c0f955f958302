// Colours, font descriptions and the GDI objects made from them.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui {

// An RGB value, or a system colour: kSystemColor | COLOR_xxx. System colours are
// looked up when drawn, so they follow the user's scheme.
using Color = std::uint32_t;
constexpr Color kSystemColor = 0x80000000u;

constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr Color systemColor(int index) { return kSystemColor | static_cast<Color>(index); }

namespace colors {
constexpr Color navy = rgb(0, 0, 128);
constexpr Color purple = rgb(128, 0, 128);
constexpr Color gray = rgb(128, 128, 128);
constexpr Color blue = rgb(0, 0, 255);
constexpr Color teal = rgb(0, 128, 128);
constexpr Color yellow = rgb(255, 255, 0);
constexpr Color aqua = rgb(0, 255, 255);
constexpr Color lime = rgb(0, 255, 0);
constexpr Color black = rgb(0, 0, 0);
constexpr Color btnFace = systemColor(COLOR_BTNFACE);
constexpr Color window = systemColor(COLOR_WINDOW);
constexpr Color windowText = systemColor(COLOR_WINDOWTEXT);
}  // namespace colors

COLORREF toColorRef(Color color);

// A font as the controls are given it. height is the character height in pixels
// at 96 dpi (8 points is 11); the GDI font is made for the window's DPI.
struct Font {
    std::string face = "MS Sans Serif";
    int height = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    BYTE charset = RUSSIAN_CHARSET;  // Cyrillic captions whatever the system locale
    Color color = colors::windowText;

    bool sameFace(const Font& other) const;  // everything but the colour
};

// The face a font of the design face "MS Sans Serif" is drawn with at a DPI.
// Where the Cyrillic bitmap face has the very pixel height (a Russian Windows
// at 96 dpi), that face; otherwise, so that the captions keep the width they
// were laid out for, a TrueType face with Cyrillic letters: "Microsoft Sans
// Serif", else "Tahoma", else the system's message font, the first of them
// whose letters are no more than 5 % wider than the bitmap face's; where none
// is, the Cyrillic TrueType face whose widths come nearest. Other faces are
// drawn as asked. Decided once per DPI and size, from the faces the system
// lists for the Cyrillic character set.
struct FaceChoice {
    std::wstring face;
    bool trueType = false;  // asks for an outline face only
};
FaceChoice chooseFace(const Font& font, int dpi);

// The GDI font for a Font description.
class FontHandle {
public:
    explicit FontHandle(const Font& font, int dpi = 96);
    HFONT get() const { return font_.get(); }

private:
    platform::GdiObject<HFONT> font_;
};

// A solid brush; for a system colour the system's own brush is used.
class Brush {
public:
    explicit Brush(Color color);
    HBRUSH get() const { return brush_; }
    Color color() const { return color_; }

private:
    Color color_;
    platform::GdiObject<HBRUSH> owned_;  // none for a system colour
    HBRUSH brush_;
};

// The 3-D edge of panels and bevels: top-left in one colour, bottom-right in the
// other, lines of the given width.
enum class BevelCut { None, Lowered, Raised };
void drawBevel(HDC dc, const RECT& rect, BevelCut cut, int width = 1);

}  // namespace ui
