// Pictures that a system decoder hands over as 32-bit blue, green, red, alpha
// rows: their transparency composed over a background colour, written as a
// 24-bit bitmap file band by band, or turned into a preview DIB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "fit.h"
#include "jpeg_convert.h"
#include "preview_image.h"

namespace pictures {

// Rows of a picture, top-down, 4 bytes a pixel (blue, green, red, alpha not
// premultiplied), width * 4 bytes a row. Implementations throw on failure.
struct BgraRows {
    virtual ~BgraRows() = default;
    virtual void read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) = 0;
};

// Each pixel over the background (a Windows COLORREF: 0x00BBGGRR), rounded to
// nearest; an opaque pixel keeps its colour exactly.
void composeOver(const std::uint8_t* bgra, std::uint8_t* bgr, std::size_t pixels, std::uint32_t background);

// System decoders may hold the whole picture, 4 bytes a pixel, while they
// decode it: pictures of more pixels than this are refused before decoding.
constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 28;

// The size of the 24-bit bitmap file of a width x height picture. Throws
// PictureTooLarge for a picture that cannot be converted: no pixels, more
// pixels than its decoder may be asked to hold (maxPixels; a decoder that
// streams its rows holds none), or a file too large for the bitmap's 32-bit
// size field.
std::uint64_t bgraBitmapFileSize(std::uint32_t width, std::uint32_t height,
                                 std::uint64_t maxPixels = kMaxDecodedPixels);

// The pixel rows of a 24-bit bitmap file start here, after its headers.
constexpr std::size_t kBgraBitmapPixelsOffset = 54;

// Writes the headers of the 24-bit bitmap file of a width x height picture to
// sink (its rows, bottom-up, follow at kBgraBitmapPixelsOffset). Throws what
// bgraBitmapFileSize() and the sink throw.
ConvertResult writeBgraBitmapHeaders(std::uint32_t width, std::uint32_t height, RandomAccessSink& sink,
                                     std::uint64_t maxPixels = kMaxDecodedPixels);

// Writes the 24-bit bitmap file of the picture to sink: the headers first, then
// the pixel rows read in bands of about 2 MiB, each written as it is read;
// onProgress, when given, is called after each band. Throws what
// bgraBitmapFileSize(), the rows, the sink or onProgress throw.
ConvertResult bgraToBmp(std::uint32_t width, std::uint32_t height, BgraRows& rows, std::uint32_t background,
                        RandomAccessSink& sink, const std::function<void()>& onProgress = nullptr,
                        std::uint64_t maxPixels = kMaxDecodedPixels);

// The preview of a width x height picture from its rows already scaled to the
// DIB's size (dibWidth x dibHeight, top-down BGRA): a bottom-up 24-bit DIB.
PreviewImage bgraPreview(int width, int height, int dibWidth, int dibHeight, const std::uint8_t* bgra,
                         std::uint32_t background);

// The size of the DIB a preview of a width x height picture gets in the box: the
// size it is shown at, at least one pixel each way.
FitSize previewDibSize(int width, int height, int boxWidth, int boxHeight);

}  // namespace pictures
