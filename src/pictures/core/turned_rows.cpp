#include "turned_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "bmp_layout.h"
#include "exif.h"

namespace pictures::detail {

void writeTurnedRows(Decompressor& dec, RandomAccessSink& sink, int orientation, std::uint64_t offBits,
                     int bitsPerPixel, std::size_t bandBytes) {
    jpeg_decompress_struct& c = dec.info();
    const std::uint32_t width = c.output_width;
    const std::uint32_t height = c.output_height;
    const bool swap = swapsSides(orientation);
    const std::uint32_t shownWidth = swap ? height : width;
    const std::uint32_t shownHeight = swap ? width : height;
    const std::size_t pixel = bitsPerPixel == 8 ? 1 : 3;
    const auto stride = static_cast<std::size_t>(dibStride(shownWidth, static_cast<unsigned>(bitsPerPixel)));
    const std::size_t padding = stride - shownWidth * pixel;
    const bool cmyk = c.out_color_space == JCS_CMYK;
    const bool adobeInverted = cmyk && c.saw_Adobe_marker;

    // A band is `rows` stored rows. Unturned by 90 degrees it is `rows` whole
    // file rows; turned, it is `rows` columns of every file row, kept as one
    // piece per file row (with that row's padding when the band reaches the
    // right edge; the padding bytes stay zero).
    const std::size_t rowPixels = std::size_t{width} * pixel;
    const std::uint32_t rows = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(bandBytes / std::max<std::size_t>(rowPixels, 1), 1, std::max<std::uint32_t>(height, 1)));
    const std::size_t pieceStride = swap ? std::size_t{rows} * pixel + padding : stride;
    const std::size_t pieces = swap ? shownHeight : rows;
    std::vector<std::uint8_t> band(pieceStride * pieces, 0);
    // Stored rows come in small groups: turned, the pixels of one column of a
    // group lie side by side in one piece, so the band is written a short run
    // at a time rather than a pixel per cache line.
    constexpr std::uint32_t kGroupRows = 16;
    std::vector<std::uint8_t> group(kGroupRows * rowPixels);
    std::vector<std::uint8_t> cmykRow(cmyk ? std::size_t{width} * 4 : 0);

    while (c.output_scanline < height) {
        const std::uint32_t top = c.output_scanline;
        const std::uint32_t count = std::min(rows, height - top);
        // The band's first column on screen (turned) or first file row (not).
        const Point first = turnedPoint(orientation, 0, top, width, height);
        const Point last = turnedPoint(orientation, width - 1, top + count - 1, width, height);
        const std::uint32_t firstColumn = std::min(first.x, last.x);
        const std::uint32_t firstShownRow = std::min(first.y, last.y);
        // Where the stored pixel (x, y) of this band goes in the band buffer.
        auto place = [&](std::uint32_t x, std::uint32_t y) {
            const Point to = turnedPoint(orientation, x, y, width, height);
            const std::size_t fileRow = shownHeight - 1 - to.y;  // rows of the file are bottom-up
            return swap ? band.data() + fileRow * pieceStride + (to.x - firstColumn) * pixel
                        : band.data() + (fileRow - (shownHeight - firstShownRow - count)) * stride +
                              std::size_t{to.x} * pixel;
        };
        for (std::uint32_t j = 0; j < count; j += kGroupRows) {
            const std::uint32_t groupRows = std::min(kGroupRows, count - j);
            for (std::uint32_t r = 0; r < groupRows; ++r) {
                JSAMPROW row = cmyk ? cmykRow.data() : group.data() + r * rowPixels;
                dec.readRows(&row, 1);
                if (cmyk) cmykToBgr(cmykRow.data(), group.data() + r * rowPixels, width, adobeInverted);
            }
            // The place moves by a fixed step along a stored row (a pixel either
            // way unturned, a piece either way turned) and down a column.
            const std::uint32_t y = top + j;
            std::uint8_t* const origin = place(0, y);
            const std::ptrdiff_t alongRow = width > 1 ? place(1, y) - origin : 0;
            const std::ptrdiff_t downColumn = groupRows > 1 ? place(0, y + 1) - origin : 0;
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint8_t* at = origin + alongRow * static_cast<std::ptrdiff_t>(x);
                const std::uint8_t* from = group.data() + std::size_t{x} * pixel;
                for (std::uint32_t r = 0; r < groupRows; ++r, at += downColumn, from += rowPixels) {
                    at[0] = from[0];
                    if (pixel == 3) {
                        at[1] = from[1];
                        at[2] = from[2];
                    }
                }
            }
        }
        if (swap) {
            const std::size_t pieceBytes = count * pixel + (firstColumn + count == shownWidth ? padding : 0);
            sink.writePieces(offBits + std::size_t{firstColumn} * pixel, stride, band.data(), pieceStride, pieceBytes,
                             shownHeight);
        } else {
            const std::uint64_t firstFileRow = shownHeight - firstShownRow - count;
            sink.writeAt(offBits + firstFileRow * stride, band.data(), count * stride);
        }
    }
}

void GatheringSink::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    sink_.writeAt(offset, data, size);
}

void GatheringSink::writePieces(std::uint64_t offset, std::uint64_t fileStride, const std::uint8_t* data,
                                std::size_t dataStride, std::size_t size, std::size_t count) {
    if (count == 0 || size == 0) return;
    const std::size_t bytes = (count - 1) * dataStride + size;
    store_.append(data, bytes);
    held_.push_back({offset, fileStride, dataStride, size, count, storedBytes_});
    storedBytes_ += bytes;
}

void GatheringSink::flush(std::size_t blockBytes) {
    if (held_.empty()) return;
    std::uint64_t begin = UINT64_MAX, end = 0, covered = 0, stride = 1;
    for (const Pieces& p : held_) {
        begin = std::min(begin, p.offset);
        end = std::max(end, p.offset + (p.count - 1) * p.fileStride + p.size);
        covered += std::uint64_t{p.size} * p.count;
        stride = std::max(stride, p.fileStride);
    }
    if (covered != end - begin) throw std::logic_error("turned pieces leave a gap or overlap");
    const std::uint64_t block = std::max<std::uint64_t>(blockBytes / stride, 1) * stride;
    std::vector<std::uint8_t> out, staged;
    for (std::uint64_t from = begin; from < end; from += block) {
        const std::uint64_t to = std::min(end, from + block);
        out.assign(static_cast<std::size_t>(to - from), 0);
        for (const Pieces& p : held_) {
            // The pieces of p that reach into [from, to): one read from the store.
            const auto pieceEnd = [&](std::size_t i) { return p.offset + i * p.fileStride + p.size; };
            std::size_t first = 0;
            if (pieceEnd(0) <= from) first = static_cast<std::size_t>((from - pieceEnd(0)) / p.fileStride + 1);
            std::size_t last = first;  // one past
            while (last < p.count && p.offset + last * p.fileStride < to) ++last;
            if (first >= last) continue;
            const std::size_t bytes = (last - first - 1) * p.dataStride + p.size;
            staged.resize(bytes);
            store_.readAt(p.stored + first * p.dataStride, staged.data(), bytes);
            for (std::size_t i = first; i < last; ++i) {
                const std::uint64_t at = p.offset + i * p.fileStride;
                const std::uint64_t lo = std::max(at, from), hi = std::min(at + p.size, to);
                std::memcpy(out.data() + (lo - from), staged.data() + (i - first) * p.dataStride + (lo - at),
                            static_cast<std::size_t>(hi - lo));
            }
        }
        sink_.writeAt(from, out.data(), out.size());
    }
    held_.clear();
}

std::vector<std::uint8_t> turnDib24(const std::vector<std::uint8_t>& bits, std::uint32_t width, std::uint32_t height,
                                    int orientation) {
    const bool swap = swapsSides(orientation);
    const std::uint32_t shownWidth = swap ? height : width;
    const std::uint32_t shownHeight = swap ? width : height;
    const auto from = static_cast<std::size_t>(dibStride(width, 24));
    const auto to = static_cast<std::size_t>(dibStride(shownWidth, 24));
    std::vector<std::uint8_t> turned(to * shownHeight, 0);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Point p = turnedPoint(orientation, x, y, width, height);
            std::memcpy(turned.data() + (shownHeight - 1 - p.y) * to + std::size_t{p.x} * 3,
                        bits.data() + (height - 1 - y) * from + std::size_t{x} * 3, 3);
        }
    return turned;
}

}  // namespace pictures::detail
