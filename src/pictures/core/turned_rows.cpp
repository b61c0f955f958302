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

namespace {

// Copies a tile of stored pixels, rows of them rowBytes apart in from, into
// the pieces of a turned band: stored pixel (x, r) goes to
// to + x * alongRow + r * Down * Pixel (Down is 1 or -1), so the tile's
// pixels of one stored column lie side by side. Three-byte pixels go with
// four-byte moves, each one's extra byte written over by the next, the last
// one of a column with three: from needs a byte readable after its last pixel.
template <int Pixel, int Down>
inline void turnTile(const std::uint8_t* from, std::size_t rowBytes, std::uint8_t* to, std::ptrdiff_t alongRow,
                     std::uint32_t columns, std::uint32_t rows) {
    for (std::uint32_t x = 0; x < columns; ++x, from += Pixel, to += alongRow) {
        if constexpr (Pixel == 1) {
            for (std::uint32_t r = 0; r < rows; ++r) to[Down * static_cast<std::ptrdiff_t>(r)] = from[r * rowBytes];
        } else {
            // In the order of rising addresses in to.
            for (std::uint32_t i = 0; i + 1 < rows; ++i) {
                const std::uint32_t r = Down > 0 ? i : rows - 1 - i;
                std::memcpy(to + Down * 3 * static_cast<std::ptrdiff_t>(r), from + r * rowBytes, 4);
            }
            const std::uint32_t r = Down > 0 ? rows - 1 : 0;
            std::memcpy(to + Down * 3 * static_cast<std::ptrdiff_t>(r), from + r * rowBytes, 3);
        }
    }
}

// The tiles of a band: 16 rows by 256 columns, whose rows and the pieces
// they fill stay in the cache while they are copied.
template <int Pixel, int Down>
void turnBand(const std::uint8_t* band, std::size_t rowBytes, std::uint32_t width, std::uint32_t count,
              std::uint8_t* origin, std::ptrdiff_t alongRow) {
    constexpr std::uint32_t kTileRows = 16, kTileColumns = 256;
    for (std::uint32_t r0 = 0; r0 < count; r0 += kTileRows) {
        const std::uint32_t rows = std::min(kTileRows, count - r0);
        for (std::uint32_t x0 = 0; x0 < width; x0 += kTileColumns) {
            const std::uint32_t columns = std::min(kTileColumns, width - x0);
            const std::uint8_t* from = band + std::size_t{r0} * rowBytes + std::size_t{x0} * Pixel;
            std::uint8_t* to = origin + alongRow * static_cast<std::ptrdiff_t>(x0) +
                               Down * Pixel * static_cast<std::ptrdiff_t>(r0);
            if (rows == kTileRows)
                turnTile<Pixel, Down>(from, rowBytes, to, alongRow, columns, kTileRows);
            else
                turnTile<Pixel, Down>(from, rowBytes, to, alongRow, columns, rows);
        }
    }
}

}  // namespace

void writeTurnedColumns(Decompressor& dec, RandomAccessSink& sink, int orientation, std::uint64_t offBits,
                        int bitsPerPixel, std::size_t bufferBytes) {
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

    // Bands of `rows` stored rows; blocks of `blockRows` file rows.
    const std::size_t rowPixels = std::size_t{width} * pixel;
    const std::uint32_t rows = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(bufferBytes / std::max<std::size_t>(rowPixels, 1), 1, std::max<std::uint32_t>(height, 1)));
    const std::uint32_t blockRows = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(bufferBytes / stride, 1, std::max<std::uint32_t>(shownHeight, 1)));
    // Three buffers. While the picture is decoded: a band decoded into one
    // while the other is turned into the third and written. Then: a block
    // read into one while the other is written. A turned band is a piece of
    // every file row, with that row's padding when the band reaches the right
    // edge; a decoded band has a byte to spare after its last pixel (turnTile).
    const std::size_t bufferSize =
        std::max({std::size_t{rows} * rowPixels + 1, std::size_t{shownHeight} * (std::size_t{rows} * pixel + padding),
                  std::size_t{blockRows} * stride});
    const std::unique_ptr<std::uint8_t[]> buffers[3] = {std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bufferSize]),
                                                        std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bufferSize]),
                                                        std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bufferSize])};
    std::vector<std::uint8_t> cmykRow(cmyk ? std::size_t{width} * 4 : 0);
    std::vector<JSAMPROW> rowPointers(rows);

    // The file's rows are staged block by block: a band's piece of a block
    // (its columns of the block's rows, a row after the other) goes where
    // the block will lie in the file, after the pieces of the bands to its
    // left. The pieces of all bands fill the block's place exactly, padding
    // included; once every band is there, each block is read back, its rows
    // put together and written over its place.
    struct Band {
        std::uint32_t firstColumn, count;
        std::size_t pieceBytes;  // a row's piece: count pixels, and the padding at the right edge
    };
    std::vector<Band> bands;
    auto blockAt = [&](std::uint32_t first) { return offBits + std::uint64_t{first} * stride; };

    // The stored rows top .. top + count - 1 turned into file columns
    // firstColumn .. firstColumn + count - 1, one piece per file row (bottom
    // row first), and written out a piece of every block at a time. Along a
    // stored row the place moves by a piece either way, down a stored
    // column by a pixel either way.
    auto turnAndStage = [&](const std::uint8_t* band, std::uint32_t top, const Band& b, std::uint8_t* turned) {
        auto place = [&](std::uint32_t x, std::uint32_t y) {
            const Point to = turnedPoint(orientation, x, y, width, height);
            return turned + (shownHeight - 1 - to.y) * b.pieceBytes + (to.x - b.firstColumn) * pixel;
        };
        std::uint8_t* const origin = place(0, top);
        const std::ptrdiff_t alongRow = width > 1 ? place(1, top) - origin : 0;
        const bool down = turnedPoint(orientation, 0, 1, width, std::max<std::uint32_t>(height, 2)).x >
                          turnedPoint(orientation, 0, 0, width, std::max<std::uint32_t>(height, 2)).x;
        if (pixel == 3)
            down ? turnBand<3, 1>(band, rowPixels, width, b.count, origin, alongRow)
                 : turnBand<3, -1>(band, rowPixels, width, b.count, origin, alongRow);
        else
            down ? turnBand<1, 1>(band, rowPixels, width, b.count, origin, alongRow)
                 : turnBand<1, -1>(band, rowPixels, width, b.count, origin, alongRow);
        const std::size_t filled = std::size_t{b.count} * pixel;
        if (b.pieceBytes != filled)
            for (std::uint32_t i = 0; i < shownHeight; ++i)
                std::memset(turned + i * b.pieceBytes + filled, 0, b.pieceBytes - filled);
        for (std::uint32_t first = 0; first < shownHeight; first += blockRows) {
            const std::uint32_t n = std::min(blockRows, shownHeight - first);
            sink.writeAt(blockAt(first) + std::uint64_t{n} * b.firstColumn * pixel, turned + first * b.pieceBytes,
                         n * b.pieceBytes);
        }
    };

    SecondThread worker;  // after the buffers: stops before they go
    for (std::uint32_t b = 0; c.output_scanline < height; b ^= 1) {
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
        const bool rightEdge = firstColumn + count == shownWidth;
        bands.push_back({firstColumn, count, std::size_t{count} * pixel + (rightEdge ? padding : 0)});
        worker.run([&turnAndStage, band, top, b = bands.back(), turned = buffers[2].get()] {
            turnAndStage(band, top, b, turned);
        });
    }
    worker.finish();

    // The file's rows, a block at a time: read back, each band's piece of
    // every row copied into its columns, written on the second thread while
    // the next block is read.
    std::uint8_t* const staged = buffers[2].get();
    for (std::uint32_t first = 0, b = 0; first < shownHeight; first += blockRows, b ^= 1) {
        const std::uint32_t n = std::min(blockRows, shownHeight - first);
        sink.readAt(blockAt(first), staged, n * stride);
        std::uint8_t* const block = buffers[b].get();
        for (const Band& band : bands) {
            const std::uint8_t* from = staged + std::size_t{n} * band.firstColumn * pixel;
            std::uint8_t* to = block + std::size_t{band.firstColumn} * pixel;
            for (std::uint32_t i = 0; i < n; ++i, to += stride, from += band.pieceBytes)
                std::memcpy(to, from, band.pieceBytes);
        }
        worker.run([&sink, at = blockAt(first), block, size = n * stride] { sink.writeAt(at, block, size); });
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
