#include "jpeg_preview.h"

#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "bmp_layout.h"
#include "exif.h"
#include "fit.h"
#include "jpeg_decoder.h"
#include "turned_rows.h"

namespace pictures {

PreviewImage decodeJpegPreview(const std::uint8_t* data, std::size_t size, int boxWidth, int boxHeight) {
    MemorySource file(data, size);
    return decodeJpegPreview(file, boxWidth, boxHeight);
}

PreviewImage decodeJpegPreview(ByteSource& file, int boxWidth, int boxHeight) {
    detail::Decompressor dec(file, detail::kPreviewBufferCap);
    jpeg_decompress_struct& c = dec.info();
    dec.readHeader();

    // The picture is decoded as stored and turned at the end, once small.
    const int orientation = dec.orientation();
    const bool swap = swapsSides(orientation);
    PreviewImage image;
    image.width = static_cast<int>(swap ? c.image_height : c.image_width);
    image.height = static_cast<int>(swap ? c.image_width : c.image_height);

    bool cmyk = false;
    switch (c.out_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
        c.out_color_space = JCS_EXT_BGR;
        break;
    case JCS_CMYK:
        cmyk = true;
        break;
    default:
        dec.fail(JERR_CONVERSION_NOTIMPL);
    }
    c.dct_method = JDCT_ISLOW;
    c.quantize_colors = FALSE;

    FitSize shown = fitInBox(image.width, image.height, boxWidth, boxHeight);
    if (swap) std::swap(shown.width, shown.height);
    c.scale_denom = 8;
    for (unsigned m = 1; m <= 8; ++m) {
        c.scale_num = m;
        dec.run([&] { jpeg_calc_output_dimensions(&c); });
        if (c.output_width >= static_cast<JDIMENSION>(shown.width) &&
            c.output_height >= static_cast<JDIMENSION>(shown.height))
            break;
    }
    dec.checkWholeImageBuffers();

    // The picture as libjpeg outputs it at that scale, and the DIB: the size it
    // is shown at (at least one pixel each way), never more than the output.
    const std::uint32_t outWidth = c.output_width;
    const std::uint32_t outHeight = c.output_height;
    const auto width = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::max(shown.width, 1)), 1, outWidth);
    const auto height =
        std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::max(shown.height, 1)), 1, outHeight);
    const auto rowBytes = static_cast<std::size_t>(detail::dibStride(width, 24));

    dec.run([&] { jpeg_start_decompress(&c); });
    image.dibWidth = static_cast<int>(width);
    image.dibHeight = static_cast<int>(height);
    image.bits.assign(rowBytes * height, 0);
    image.info.assign(detail::kInfoHeaderSize, 0);
    detail::putInfoHeader(image.info.data(), static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                          24, static_cast<std::uint32_t>(image.bits.size()), 0);

    // Rows are scaled down as they come: each DIB pixel takes the output pixel
    // at the middle of the part of the picture it stands for, so only one
    // output row is held at a time, however large the picture.
    auto source = [](std::uint32_t i, std::uint32_t count, std::uint32_t outCount) {
        return static_cast<std::uint32_t>(detail::middleSource(i, count, outCount));
    };
    std::vector<std::uint32_t> columns(width);
    for (std::uint32_t x = 0; x < width; ++x) columns[x] = source(x, width, outWidth);
    std::vector<std::uint8_t> row(std::size_t{outWidth} * (cmyk ? 4 : 3));
    std::vector<std::uint8_t> bgr(cmyk ? std::size_t{outWidth} * 3 : 0);
    std::uint32_t next = 0;  // the next DIB row, from the top
    while (c.output_scanline < outHeight) {
        const std::uint32_t y = c.output_scanline;
        JSAMPROW rows[] = {row.data()};
        dec.readRows(rows, 1);
        if (next >= height || source(next, height, outHeight) != y) continue;
        const std::uint8_t* pixels = row.data();
        if (cmyk) {
            detail::cmykToBgr(row.data(), bgr.data(), outWidth, c.saw_Adobe_marker);
            pixels = bgr.data();
        }
        // Bottom-up: DIB row r from the top is stored at height - 1 - r.
        std::uint8_t* first = image.bits.data() + (height - 1 - next) * rowBytes;
        for (std::uint32_t x = 0; x < width; ++x) std::memcpy(first + 3 * x, pixels + 3 * std::size_t{columns[x]}, 3);
        // Further DIB rows from the same output row are copies of it.
        for (++next; next < height && source(next, height, outHeight) == y; ++next)
            std::memcpy(image.bits.data() + (height - 1 - next) * rowBytes, first, rowBytes);
    }
    if (orientation != kOrientationNormal) {
        image.bits = detail::turnDib24(image.bits, width, height, orientation);
        image.dibWidth = static_cast<int>(swap ? height : width);
        image.dibHeight = static_cast<int>(swap ? width : height);
        detail::putInfoHeader(image.info.data(), image.dibWidth, image.dibHeight, 24,
                              static_cast<std::uint32_t>(image.bits.size()), 0);
    }
    return image;
}

}  // namespace pictures
