// A picture decoded for the preview box: a DIB ready for StretchDIBits.
#pragma once

#include <cstdint>
#include <vector>

namespace pictures {

struct PreviewImage {
    int width = 0;   // the picture's own size
    int height = 0;
    std::vector<std::uint8_t> info;  // BITMAPINFOHEADER (+ masks + palette), ready for StretchDIBits
    std::vector<std::uint8_t> bits;  // DIB pixel rows
    int dibWidth = 0;                // size of the decoded DIB
    int dibHeight = 0;
};

}  // namespace pictures
