// The check of the fuzz targets of the decoders linked in (png_fuzz,
// gif_fuzz, webp_fuzz): the bytes as a picture file through the entry the
// program uses (openLinkedPicture), with its size checks. A file that is
// accepted is converted (its rows read in bands, for a picture of up to
// kWholePixels) and sampled for the preview; for PNG and GIF a sample at the
// picture's own size must equal its rows; the bitmap the conversion writes
// (a WebP decoded straight into it) must hold those rows over its background. Anything else than PictureDamaged
// or PictureTooLarge escaping, a crash or a sanitizer report is a finding.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/core/bmp_layout.h"
#include "pictures/core/decoded_rows.h"
#include "pictures/core/linked_decoders.h"
#include "pictures/core/jpeg_errors.h"

namespace linked_fuzz {

[[noreturn]] inline void finding() { __builtin_trap(); }

constexpr std::uint64_t kWholePixels = std::uint64_t{1} << 20;

inline int check(pictures::LinkedFormat format, const std::uint8_t* data, std::size_t size) {
    if (pictures::linkedFormatOf(data, size) != format) return 0;
    pictures::MemorySource file(data, size);
    try {
        auto picture = pictures::openLinkedPicture(file);
        if (!picture) finding();
        const std::uint32_t width = picture->width(), height = picture->height();
        if (width == 0 || height == 0) finding();
        const std::vector<std::uint8_t> preview = picture->sampled(std::min(width, 200u), std::min(height, 150u));
        if (preview.size() != std::size_t{std::min(width, 200u)} * std::min(height, 150u) * 4) finding();
        if (std::uint64_t{width} * height > kWholePixels) return 0;
        std::vector<std::uint8_t> rows(std::size_t{width} * height * 4);
        const std::uint32_t band = 5;
        for (std::uint32_t top = 0; top < height; top += band)
            picture->read(top, std::min(band, height - top), rows.data() + std::size_t{top} * width * 4);
        constexpr std::uint32_t background = 0x00C08040;
        pictures::VectorSink sink;
        picture->toBmp(background, sink, nullptr);
        const std::size_t stride = pictures::detail::dibStride(width, 24);
        if (sink.bytes().size() != pictures::kBgraBitmapPixelsOffset + stride * height) finding();
        std::vector<std::uint8_t> row(std::size_t{width} * 3);
        for (std::uint32_t y = 0; y < height; ++y) {
            pictures::composeOver(rows.data() + std::size_t{y} * width * 4, row.data(), width, background);
            const std::uint8_t* stored = sink.bytes().data() + pictures::kBgraBitmapPixelsOffset + (height - 1 - y) * stride;
            if (!std::equal(row.begin(), row.end(), stored)) finding();
        }
        if (format == pictures::LinkedFormat::Webp) return 0;
        const std::vector<std::uint8_t> same = picture->sampled(width, height);
        if (same != rows) finding();
    } catch (const pictures::PictureDamaged&) {
    } catch (const pictures::PictureTooLarge&) {
    }
    return 0;
}

}  // namespace linked_fuzz
