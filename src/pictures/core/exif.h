// The Exif Orientation of a photo: how the stored pixels have to be turned to
// show the picture the right way up. Cameras and phones store a portrait photo
// as landscape pixels and say so in this tag.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pictures {

// Orientation values 1..8 as Exif (TIFF tag 0x0112) defines them, by where
// the stored picture's first row and first column belong on screen:
//   1 top, left (as stored)      5 left, top (transposed)
//   2 top, right (mirrored)      6 right, top (turned 90 degrees clockwise)
//   3 bottom, right (180)        7 right, bottom (transversed)
//   4 bottom, left (flipped)     8 left, bottom (turned 90 degrees anticlockwise)
constexpr int kOrientationNormal = 1;

// The Orientation tag of IFD0 in the payload of an APP1 segment (what follows
// its length field: "Exif\0\0" and a TIFF header). Anything that is not a
// well-formed Exif segment with a SHORT tag of value 1..8 gives 1.
int exifOrientation(const std::uint8_t* payload, std::size_t size);

// Whether the orientation swaps width and height (5..8).
constexpr bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Where the stored pixel (x, y) of a width x height picture goes when the
// picture is shown turned: its column and row on screen.
struct Point {
    std::uint32_t x;
    std::uint32_t y;
};
Point turnedPoint(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

}  // namespace pictures
