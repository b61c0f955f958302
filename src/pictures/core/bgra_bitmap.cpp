/*
 * Turns BGRA pixels into a 24-bit bottom-up BMP written through a random-access sink, and builds
 * small in-memory preview bitmaps the same way. composeOver blends each pixel over a solid
 * background and drops alpha. bgraToBmp first writes the headers via writeBgraBitmapHeaders, whose
 * size check bgraBitmapFileSize also serves alone. It then reads rows in bands, blends them and
 * writes each band at its bottom-up file position.
 */
#include "bgra_bitmap.h"

#include <algorithm>
#include <limits>

#include "bmp_layout.h"

namespace pictures {
namespace {

// 2 MiB of output per band. At width 1920 the stride is 5760 bytes, so a band holds 2097152 / 5760
// = 364 rows.
constexpr std::size_t kBandBytes = std::size_t{2} << 20;
constexpr std::size_t kHeadersSize = detail::kFileHeaderSize + detail::kInfoHeaderSize;
// No palette or masks: pixels start right after the two headers.
static_assert(kHeadersSize == kBgraBitmapPixelsOffset);

}  // namespace

void composeOver(const std::uint8_t* bgra, std::uint8_t* bgr, std::size_t pixels, std::uint32_t background) {
    // Bits 16–23, 8–15 and 0–7 feed the B, G and R channels, matching a Windows COLORREF laid out
    // as 0x00BBGGRR.
    const unsigned back[3] = {(background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF};
    for (std::size_t i = 0; i < pixels; ++i, bgra += 4, bgr += 3) {
        const unsigned alpha = bgra[3];
        if (alpha == 255) {  // the commonest: opaque, as it is
            bgr[0] = bgra[0];
            bgr[1] = bgra[1];
            bgr[2] = bgra[2];
            continue;
        }
        // +127 rounds the division. Alpha 0 gives exactly the background, and alpha 128 over 0
        // turns 200 into (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c)
            bgr[c] = static_cast<std::uint8_t>((bgra[c] * alpha + back[c] * (255 - alpha) + 127) / 255);
    }
}

std::uint64_t bgraBitmapFileSize(std::uint32_t width, std::uint32_t height, std::uint64_t maxPixels) {
    // 64-bit product, so 65536 × 65536 cannot wrap before the limit check.
    if (width == 0 || height == 0 || std::uint64_t{width} * height > maxPixels) throw PictureTooLarge();
    const std::uint64_t size = kHeadersSize + detail::dibStride(width, 24) * height;
    // The BMP size field holds only 32 bits.
    if (size > std::numeric_limits<std::uint32_t>::max()) throw PictureTooLarge();
    return size;
}

ConvertResult writeBgraBitmapHeaders(std::uint32_t width, std::uint32_t height, RandomAccessSink& sink,
                                     std::uint64_t maxPixels) {
    const std::uint64_t fileSize = bgraBitmapFileSize(width, height, maxPixels);
    const auto stride = static_cast<std::uint32_t>(detail::dibStride(width, 24));
    std::uint8_t head[kHeadersSize] = {};
    head[0] = 'B';
    head[1] = 'M';
    // Offset 2 carries the file size and offset 10 the pixel-data offset in the BMP file header.
    detail::put32(head + 2, static_cast<std::uint32_t>(fileSize));
    detail::put32(head + 10, static_cast<std::uint32_t>(kHeadersSize));
    detail::putInfoHeader(head + detail::kFileHeaderSize, static_cast<std::int32_t>(width),
                          static_cast<std::int32_t>(height), 24, stride * height, 0);
    sink.writeAt(0, head, kHeadersSize);
    ConvertResult result;
    result.width = width;
    result.height = height;
    result.bitsPerPixel = 24;
    result.fileSize = fileSize;
    return result;
}

ConvertResult bgraToBmp(std::uint32_t width, std::uint32_t height, BgraRows& rows, std::uint32_t background,
                        RandomAccessSink& sink, const std::function<void()>& onProgress,
                        std::uint64_t maxPixels) {
    const ConvertResult result = writeBgraBitmapHeaders(width, height, sink, maxPixels);
    const auto stride = static_cast<std::size_t>(detail::dibStride(width, 24));
    // At least one row even if one row exceeds 2 MiB, and never more rows than the picture has.
    const std::uint32_t bandRows =
        static_cast<std::uint32_t>(std::clamp<std::size_t>(kBandBytes / stride, 1, height));
    std::vector<std::uint8_t> bgra(std::size_t{bandRows} * width * 4);
    std::vector<std::uint8_t> band(std::size_t{bandRows} * stride, 0);  // padding stays zero
    for (std::uint32_t top = 0; top < height; top += bandRows) {
        // The last band may be shorter.
        const std::uint32_t count = std::min(bandRows, height - top);
        rows.read(top, count, bgra.data());
        // Bottom-up: the band's last row comes first in the file.
        for (std::uint32_t j = 0; j < count; ++j)
            composeOver(bgra.data() + std::size_t{j} * width * 4, band.data() + std::size_t{count - 1 - j} * stride,
                        width, background);
        // With height 1000 and 364-row bands, the first band (rows 0–363) lands 636 strides into
        // the pixel data, and the last (rows 728–999) lands at 0.
        sink.writeAt(kHeadersSize + std::uint64_t{height - top - count} * stride, band.data(), count * stride);
        if (onProgress) onProgress();
    }
    return result;
}

// Never 0 × 0, so even a sliver picture yields a valid bitmap.
FitSize previewDibSize(int width, int height, int boxWidth, int boxHeight) {
    const FitSize shown = fitInBox(width, height, boxWidth, boxHeight);
    return {std::max(shown.width, 1), std::max(shown.height, 1), shown.stretch};
}

PreviewImage bgraPreview(int width, int height, int dibWidth, int dibHeight, const std::uint8_t* bgra,
                         std::uint32_t background) {
    PreviewImage image;
    image.width = width;
    image.height = height;
    image.dibWidth = dibWidth;
    image.dibHeight = dibHeight;
    const auto stride = static_cast<std::size_t>(detail::dibStride(static_cast<std::uint32_t>(dibWidth), 24));
    // Zero-filled, so row padding stays zero.
    image.bits.assign(stride * static_cast<std::size_t>(dibHeight), 0);
    // Source row y goes to bitmap row dibHeight-1-y: bottom-up, like the file.
    for (int y = 0; y < dibHeight; ++y)
        composeOver(bgra + std::size_t(y) * dibWidth * 4, image.bits.data() + (dibHeight - 1 - y) * stride,
                    static_cast<std::size_t>(dibWidth), background);
    image.info.assign(detail::kInfoHeaderSize, 0);
    // Info header only; an in-memory DIB needs no file header.
    detail::putInfoHeader(image.info.data(), dibWidth, dibHeight, 24, static_cast<std::uint32_t>(image.bits.size()), 0);
    return image;
}

}  // namespace pictures
