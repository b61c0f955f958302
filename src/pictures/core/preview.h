// The small preview of the chosen picture: decoding it at a reduced size,
// checking bitmap files, and fitting the picture into the preview box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_source.h"

namespace pictures {

// A bitmap file that cannot be shown. Its text is "Bitmap image is not valid".
class BitmapInvalid : public std::runtime_error {
public:
    BitmapInvalid();
};

struct PreviewImage {
    int width = 0;   // the picture's own size
    int height = 0;
    std::vector<std::uint8_t> info;  // BITMAPINFOHEADER (+ masks + palette), ready for StretchDIBits
    std::vector<std::uint8_t> bits;  // DIB pixel rows
    int dibWidth = 0;                // size of the decoded DIB
    int dibHeight = 0;
};

// Decodes a JPEG at the smallest of libjpeg's scales 1/8 .. 8/8 whose output
// still covers the size the picture is shown at in a boxWidth x boxHeight box.
// The result is always a bottom-up 24-bit DIB of the picture as it is seen:
// turned by its Exif orientation, width and height included. Throws JpegError
// like jpegToBmp(), and PictureTooLarge before decoding when the picture's
// whole-picture buffers (a progressive file's coefficients) need over 256 MiB.
PreviewImage decodeJpegPreview(ByteSource& file, int boxWidth = 200, int boxHeight = 150);
PreviewImage decodeJpegPreview(const std::uint8_t* data, std::size_t size, int boxWidth = 200,
                               int boxHeight = 150);

// Checks a Windows bitmap file and returns its header and pixels as GDI takes
// them, scaled down as they are read to the size the picture is shown at in a
// boxWidth x boxHeight box (in the file's own pixel format; compressed bitmaps
// whole). Throws BitmapInvalid for anything it would not draw safely.
PreviewImage loadBmpPreview(ByteSource& file, int boxWidth, int boxHeight);
// The same for a file in memory, at its full size.
PreviewImage loadBmpPreview(const std::uint8_t* data, std::size_t size);

// The preview box in the window's client area: 200 x 150 at 283, 9 at 96 dpi.
struct PreviewBox {
    int left;
    int top;
    int width;
    int height;
};
constexpr PreviewBox kPreviewBox{283, 9, 200, 150};

// Where a picture of w x h is drawn in the preview box.
struct Fit {
    int left;
    int top;
    int width;
    int height;
    bool stretch;
};

Fit fitPreview(int w, int h, const PreviewBox& box = kPreviewBox);

// The size shown for a picture of that many pixels in a boxWidth x boxHeight
// box, by the same rule as fitPreview() (which is this for 200 x 150).
struct FitSize {
    int width;
    int height;
    bool stretch;
};

FitSize fitInBox(int w, int h, int boxWidth, int boxHeight);

// A file size in kilobytes (bytes / 1000) as shown next to the preview:
// up to 15 significant digits, no trailing zeros, no thousands separators.
std::string formatSizeKb(std::uint64_t bytes, const std::string& decimalSeparator);

}  // namespace pictures
