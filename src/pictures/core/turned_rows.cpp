#include "turned_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "bmp_layout.h"
#include "exif.h"
#include "second_thread.h"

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

void writeTurnedColumns(Decompressor& dec, RandomAccessSink& sink, PieceStore& store, int orientation,
                        std::uint64_t offBits, int bitsPerPixel, std::size_t bandBytes, std::size_t keptBytes) {
    jpeg_decompress_struct& c = dec.info();
    const std::uint32_t width = c.output_width;
    const std::uint32_t height = c.output_height;
    // Turned, the stored rows are the file's columns.
    const std::uint32_t shownWidth = height;
    const std::uint32_t shownHeight = width;
    const std::size_t pixel = bitsPerPixel == 8 ? 1 : 3;
    const auto stride = static_cast<std::size_t>(dibStride(shownWidth, static_cast<unsigned>(bitsPerPixel)));
    const std::size_t padding = stride - std::size_t{shownWidth} * pixel;
    const bool cmyk = c.out_color_space == JCS_CMYK;
    const bool adobeInverted = cmyk && c.saw_Adobe_marker;

    const std::size_t rowPixels = std::size_t{width} * pixel;
    const std::uint32_t rows = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(bandBytes / std::max<std::size_t>(rowPixels, 1), 1, std::max<std::uint32_t>(height, 1)));
    // Two buffers: a band of stored rows decoded into one while the other is
    // turned; later, blocks of whole file rows, one gathered while the other
    // is written. A turned band: a piece of count pixels for every file row,
    // on its way to the store, or one of the last bands, kept in memory.
    const std::size_t bufferBytes = std::max(std::size_t{rows} * rowPixels, stride);
    const std::unique_ptr<std::uint8_t[]> buffers[2] = {std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bufferBytes]),
                                                        std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bufferBytes])};
    const std::size_t turnedBytes = std::size_t{rows} * pixel * shownHeight;
    const std::uint32_t bandCount = (height + rows - 1) / rows;
    const std::uint32_t firstKept =
        bandCount - static_cast<std::uint32_t>(std::clamp<std::size_t>(keptBytes / turnedBytes, 1, bandCount));
    std::unique_ptr<std::uint8_t[]> toStore;
    std::vector<std::unique_ptr<std::uint8_t[]>> kept;
    std::vector<std::uint8_t> cmykRow(cmyk ? std::size_t{width} * 4 : 0);
    std::vector<JSAMPROW> rowPointers(rows);

    // The stored rows top .. top + count - 1 turned into file columns
    // firstColumn .. firstColumn + count - 1, one piece per file row (bottom
    // row first). Along a stored row the place moves by a piece either way,
    // down a stored column by a pixel either way. The band goes in tiles of
    // 16 rows by 256 columns: a tile's rows and the pieces it fills stay in
    // the cache (and in a few pages) while it is copied.
    auto turn = [&](const std::uint8_t* band, std::uint32_t top, std::uint32_t count, std::uint32_t firstColumn,
                    std::uint8_t* turned) {
        const std::size_t piece = std::size_t{count} * pixel;
        auto place = [&](std::uint32_t x, std::uint32_t y) {
            const Point to = turnedPoint(orientation, x, y, width, height);
            return turned + (shownHeight - 1 - to.y) * piece + (to.x - firstColumn) * pixel;
        };
        std::uint8_t* const origin = place(0, top);
        const std::ptrdiff_t alongRow = width > 1 ? place(1, top) - origin : 0;
        const std::ptrdiff_t downColumn = count > 1 ? place(0, top + 1) - origin : 0;
        constexpr std::uint32_t kTileRows = 16, kTileColumns = 256;
        for (std::uint32_t r0 = 0; r0 < count; r0 += kTileRows) {
            const std::uint32_t tileRows = std::min(kTileRows, count - r0);
            for (std::uint32_t x0 = 0; x0 < width; x0 += kTileColumns) {
                const std::uint32_t x1 = std::min(width, x0 + kTileColumns);
                for (std::uint32_t x = x0; x < x1; ++x) {
                    std::uint8_t* at = origin + alongRow * static_cast<std::ptrdiff_t>(x) +
                                       downColumn * static_cast<std::ptrdiff_t>(r0);
                    const std::uint8_t* from = band + std::size_t{r0} * rowPixels + std::size_t{x} * pixel;
                    if (pixel == 3) {
                        for (std::uint32_t r = 0; r < tileRows; ++r, at += downColumn, from += rowPixels) {
                            at[0] = from[0];
                            at[1] = from[1];
                            at[2] = from[2];
                        }
                    } else {
                        for (std::uint32_t r = 0; r < tileRows; ++r, at += downColumn, from += rowPixels) *at = *from;
                    }
                }
            }
        }
    };

    // Where each band's pieces are: in the store from `stored` on, or in
    // memory.
    struct Band {
        std::uint32_t firstColumn, count;
        std::uint64_t stored;
        const std::uint8_t* memory;
    };
    std::vector<Band> bands;
    std::uint64_t storedBytes = 0;
    SecondThread worker;  // after the buffers: stops before they go

    for (std::uint32_t index = 0, b = 0; c.output_scanline < height; ++index, b ^= 1) {
        std::uint8_t* const band = buffers[b].get();
        const std::uint32_t top = c.output_scanline;
        const std::uint32_t count = std::min(rows, height - top);
        if (cmyk) {
            for (std::uint32_t j = 0; j < count; ++j) {
                JSAMPROW row = cmykRow.data();
                dec.readRows(&row, 1);
                cmykToBgr(cmykRow.data(), band + j * rowPixels, width, adobeInverted);
            }
        } else {
            for (std::uint32_t j = 0; j < count; ++j) rowPointers[j] = band + j * rowPixels;
            dec.readRows(rowPointers.data(), count);
        }
        const Point first = turnedPoint(orientation, 0, top, width, height);
        const Point last = turnedPoint(orientation, width - 1, top + count - 1, width, height);
        const std::uint32_t firstColumn = std::min(first.x, last.x);
        const bool keep = index >= firstKept;
        const std::size_t bytes = std::size_t{count} * pixel * shownHeight;
        std::uint8_t* turned = nullptr;
        if (keep) {
            kept.emplace_back(new std::uint8_t[bytes]);
            turned = kept.back().get();
        } else {
            if (!toStore) toStore.reset(new std::uint8_t[turnedBytes]);
            turned = toStore.get();
        }
        bands.push_back({firstColumn, count, storedBytes, keep ? turned : nullptr});
        if (!keep) storedBytes += bytes;
        worker.run([&turn, &store, band, top, count, firstColumn, turned, keep, bytes] {
            turn(band, top, count, firstColumn, turned);
            if (!keep) store.append(turned, bytes);
        });
    }
    worker.finish();

    // The file's rows, a block at a time: each band's pieces of the block
    // read from the store with one read, copied into their columns.
    const std::uint32_t blockRows =
        static_cast<std::uint32_t>(std::clamp<std::size_t>(bufferBytes / stride, 1, std::max<std::uint32_t>(shownHeight, 1)));
    std::vector<std::uint8_t> staged;
    for (std::uint32_t from = 0, b = 0; from < shownHeight; from += blockRows, b ^= 1) {
        const std::uint32_t n = std::min(blockRows, shownHeight - from);
        std::uint8_t* const block = buffers[b].get();
        for (const Band& band : bands) {
            const std::size_t piece = std::size_t{band.count} * pixel;
            const std::uint8_t* pieces = band.memory + std::size_t{from} * piece;
            if (!band.memory) {
                staged.resize(n * piece);
                store.readAt(band.stored + std::uint64_t{from} * piece, staged.data(), staged.size());
                pieces = staged.data();
            }
            std::uint8_t* to = block + std::size_t{band.firstColumn} * pixel;
            for (std::uint32_t i = 0; i < n; ++i, to += stride, pieces += piece) std::memcpy(to, pieces, piece);
        }
        if (padding != 0)
            for (std::uint32_t i = 0; i < n; ++i) std::memset(block + i * stride + (stride - padding), 0, padding);
        worker.run([&sink, at = offBits + std::uint64_t{from} * stride, block, size = n * stride] {
            sink.writeAt(at, block, size);
        });
    }
    worker.finish();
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
