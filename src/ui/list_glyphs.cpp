/*
 * Draws the small drive and folder pictures as vector shapes on a 16-unit grid, scaled to a DPI. A
 * Canvas holds the device context, the target corner and the DPI; each of its shape calls scales
 * the coordinates and hands a draw step to withPaint, which creates a fresh pen and brush for that
 * one shape and releases them afterwards. Shapes are painted in call order, so later ones cover
 * earlier ones.
 */
#include "ui/list_glyphs.h"

#include "platform/handles.h"
#include "ui/dpi.h"

#include <initializer_list>
#include <vector>

namespace ui {
namespace {

// Draws with a pen and a brush of those colours selected into dc.
template <typename Draw>
void withPaint(HDC dc, COLORREF outline, COLORREF fill, int width, Draw draw) {
    // Made before they are selected, so that both are put back before either is deleted.
    const platform::GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, outline));
    const platform::GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
    const platform::SelectedObject selectedPen(dc, pen.get());
    const platform::SelectedObject selectedBrush(dc, brush.get());
    draw();
}

// Shapes in the glyph's own coordinates (0..15 at 96 dpi), scaled to the DPI
// and moved to x, y.
struct Canvas {
    HDC dc;
    int x;
    int y;
    int dpi;

    int at(int v) const { return scaled(v, dpi); }
    // The pen's width is one design unit scaled like the coordinates, so outlines thicken with the
    // DPI.
    int pen() const { return at(1); }
    void rect(int l, int t, int r, int b, COLORREF outline, COLORREF fill) const {
        // Rectangle and Ellipse leave out the right and bottom edge, so r and b name the first
        // unit past the shape.
        withPaint(dc, outline, fill, pen(), [&] { Rectangle(dc, x + at(l), y + at(t), x + at(r), y + at(b)); });
    }
    void ellipse(int l, int t, int r, int b, COLORREF outline, COLORREF fill) const {
        withPaint(dc, outline, fill, pen(), [&] { Ellipse(dc, x + at(l), y + at(t), x + at(r), y + at(b)); });
    }
    void polygon(std::initializer_list<POINT> points, COLORREF outline, COLORREF fill) const {
        // The points are copied because each has to be scaled and moved before Polygon takes them
        // as one array.
        std::vector<POINT> moved;
        moved.reserve(points.size());
        for (POINT pt : points) moved.push_back({x + at(pt.x), y + at(pt.y)});
        withPaint(dc, outline, fill, pen(), [&] { Polygon(dc, moved.data(), static_cast<int>(moved.size())); });
    }
    void line(int x1, int y1, int x2, int y2, COLORREF colour) const {
        // LineTo leaves out its end point, so a line from 2 to 14 covers units 2 to 13; the brush
        // made by withPaint plays no part in a line.
        withPaint(dc, colour, colour, pen(), [&] {
            MoveToEx(dc, x + at(x1), y + at(y1), nullptr);
            LineTo(dc, x + at(x2), y + at(y2));
        });
    }
};

constexpr COLORREF kOutline = RGB(64, 64, 64);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kDark = RGB(96, 96, 96);
constexpr COLORREF kFolderEdge = RGB(128, 96, 0);
constexpr COLORREF kFolderBack = RGB(240, 200, 80);
constexpr COLORREF kFolderFront = RGB(255, 232, 140);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A grey drive body seven units high starting at top, with a dark seam five units down and a short
// green light two units above the seam at the right.
void hardDisk(const Canvas& c, int top) {
    c.rect(1, top, 15, top + 7, kOutline, kSilver);
    c.line(2, top + 5, 14, top + 5, kDark);
    c.line(11, top + 3, 13, top + 3, RGB(0, 192, 0));
}

}  // namespace

void drawDriveGlyph(HDC dc, int x, int y, int dpi, ui::DriveKind kind) {
    const Canvas c{dc, x, y, dpi};
    using ui::DriveKind;
    switch (kind) {
    case DriveKind::Fixed:
        // Top 5 puts the body in the lower half of the grid; the network drive raises it to 2 to
        // leave room for the cable and connector below.
        hardDisk(c, 5);
        break;
    case DriveKind::Removable:
        // A blue case with its top-right corner cut off, a silver shutter with a dark slot, and a
        // white label in the lower half.
        c.polygon({{2, 1}, {13, 1}, {14, 2}, {14, 15}, {2, 15}}, RGB(0, 0, 96), RGB(0, 0, 160));
        c.rect(5, 1, 11, 6, kOutline, kSilver);
        c.rect(8, 2, 10, 5, kDark, kDark);
        c.rect(4, 9, 12, 15, kDark, kWhite);
        break;
    case DriveKind::CdRom:
        // Three nested ellipses: the disc, its inner ring and the centre hole.
        c.ellipse(1, 1, 15, 15, kDark, RGB(210, 210, 225));
        c.ellipse(3, 3, 13, 13, RGB(170, 170, 200), RGB(225, 225, 240));
        c.ellipse(6, 6, 10, 10, kDark, kWhite);
        break;
    case DriveKind::Network:
        hardDisk(c, 2);
        c.line(8, 9, 8, 13, kOutline);
        c.line(2, 13, 15, 13, RGB(0, 128, 0));
        c.rect(6, 12, 11, 15, kOutline, RGB(0, 160, 0));
        break;
    case DriveKind::RamDisk:
        c.rect(2, 4, 14, 12, RGB(0, 64, 0), RGB(0, 144, 64));
        // Four pins, at 3, 6, 9 and 12, above and below the green board.
        for (int px = 3; px <= 12; px += 3) {
            c.line(px, 1, px, 4, kDark);
            c.line(px, 12, px, 15, kDark);
        }
        c.rect(5, 6, 11, 10, RGB(0, 64, 0), RGB(40, 40, 40));
        break;
    case DriveKind::Unknown:
        hardDisk(c, 5);
        // The unknown kind is the fixed disk crossed out by a red diagonal.
        c.line(3, 3, 13, 14, RGB(192, 0, 0));
        break;
    }
}

void drawFolderGlyph(HDC dc, int x, int y, int dpi, ui::FolderLineKind kind) {
    const Canvas c{dc, x, y, dpi};
    using ui::FolderLineKind;
    // The back of the folder with its tab.
    c.polygon({{1, 3}, {2, 2}, {6, 2}, {7, 4}, {14, 4}, {14, 14}, {1, 14}}, kFolderEdge, kFolderBack);
    switch (kind) {
    case FolderLineKind::Closed:
        c.rect(1, 6, 15, 15, kFolderEdge, kFolderFront);
        break;
    case FolderLineKind::Open:
        c.polygon({{3, 8}, {16, 8}, {13, 14}, {0, 14}}, kFolderEdge, kFolderFront);
        break;
    case FolderLineKind::Current:
        // Open, with the sheets inside showing.
        c.rect(3, 3, 12, 10, kDark, kWhite);
        c.line(5, 5, 10, 5, RGB(0, 0, 160));
        c.line(5, 7, 10, 7, RGB(0, 0, 160));
        // The front is drawn last over the sheet, covering its bottom so only its upper part with
        // the two blue lines shows.
        c.polygon({{3, 9}, {16, 9}, {13, 14}, {0, 14}}, kFolderEdge, kFolderFront);
        break;
    }
}

}  // namespace ui
