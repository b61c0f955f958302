#include "bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "bmp_layout.h"
#include "fit.h"

namespace pictures {

BitmapInvalid::BitmapInvalid() : std::runtime_error("Bitmap image is not valid") {}

namespace {

// Sides larger than this are refused; so are RLE bitmaps that would expand
// to more than kMaxRleImageBytes (GDI expands them to draw them).
constexpr std::int64_t kMaxSide = 65535;
constexpr std::uint64_t kMaxRleImageBytes = std::uint64_t{256} << 20;

constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'
constexpr std::uint32_t kSrgb = 0x73524742;             // 'sRGB'

[[noreturn]] void invalid() { throw BitmapInvalid(); }

// Checks that an RLE stream consists of whole records. Decoding stops at the
// end-of-bitmap record or at the end of the data.
void checkRle(const std::uint8_t* p, std::size_t size, bool fourBit) {
    std::size_t i = 0;
    while (i < size) {
        if (size - i < 2) invalid();
        const unsigned count = p[i], value = p[i + 1];
        i += 2;
        if (count != 0) continue;  // encoded run
        if (value == 0) continue;  // end of line
        if (value == 1) return;    // end of bitmap
        if (value == 2) {          // delta: two more bytes
            if (size - i < 2) invalid();
            i += 2;
            continue;
        }
        // Absolute run of `value` pixels, padded to a 16-bit boundary.
        std::size_t bytes = fourBit ? (value + 1) / 2 : value;
        bytes = (bytes + 1) & ~std::size_t{1};
        if (size - i < bytes) invalid();
        i += bytes;
    }
}

// Reads exactly count bytes; a file that ends first is no valid bitmap.
void readExactly(ByteSource& file, std::uint8_t* to, std::size_t count) {
    while (count != 0) {
        const std::size_t got = file.read(to, count);
        if (got == 0) invalid();
        to += got;
        count -= got;
    }
}

std::uint32_t pixelAt(const std::uint8_t* row, std::uint32_t x, unsigned bpp) {
    switch (bpp) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
    case 8:
        return row[x];
    case 16:
        return detail::get16(row + 2 * std::size_t{x});
    case 24:
        return detail::get16(row + 3 * std::size_t{x}) | (std::uint32_t{row[3 * std::size_t{x} + 2]} << 16);
    default:
        return detail::get32(row + 4 * std::size_t{x});
    }
}

// Puts a pixel into a row that was all zero bits where it goes.
void putPixel(std::uint8_t* row, std::uint32_t x, unsigned bpp, std::uint32_t value) {
    switch (bpp) {
    case 1:
        row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (value << (7 - (x & 7))));
        break;
    case 4:
        row[x >> 1] = static_cast<std::uint8_t>(row[x >> 1] | (value << ((x & 1) ? 0 : 4)));
        break;
    case 8:
        row[x] = static_cast<std::uint8_t>(value);
        break;
    case 16:
        detail::put16(row + 2 * std::size_t{x}, value);
        break;
    case 24:
        detail::put16(row + 3 * std::size_t{x}, value);
        row[3 * std::size_t{x} + 2] = static_cast<std::uint8_t>(value >> 16);
        break;
    default:
        detail::put32(row + 4 * std::size_t{x}, value);
    }
}

}  // namespace

PreviewImage loadBmpPreview(const std::uint8_t* data, std::size_t size) {
    MemorySource file(data, size);
    return loadBmpPreview(file, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

PreviewImage loadBmpPreview(ByteSource& file, int boxWidth, int boxHeight) {
    using detail::get16;
    using detail::get32;
    constexpr std::size_t kFile = detail::kFileHeaderSize;
    const std::uint64_t size = file.size();
    // The file header and the longest info header there is.
    std::uint8_t head[kFile + 124];
    if (size < kFile + 4) invalid();
    readExactly(file, head, kFile + 4);
    if (head[0] != 'B' || head[1] != 'M') invalid();
    const std::uint64_t offBits = get32(head + 10);
    const std::uint32_t headerSize = get32(head + kFile);
    const bool core = headerSize == detail::kCoreHeaderSize;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        invalid();
    if (size < kFile + headerSize) invalid();
    readExactly(file, head + kFile + 4, headerSize - 4);
    const std::uint8_t* h = head + kFile;

    std::int64_t width, height;
    unsigned planes, bpp;
    std::uint32_t compression = detail::kBiRgb, sizeImage = 0, coloursUsed = 0;
    if (core) {
        width = get16(h + 4);
        height = get16(h + 6);
        planes = get16(h + 8);
        bpp = get16(h + 10);
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) invalid();
    } else {
        width = static_cast<std::int32_t>(get32(h + 4));
        height = static_cast<std::int32_t>(get32(h + 8));
        planes = get16(h + 12);
        bpp = get16(h + 14);
        compression = get32(h + 16);
        sizeImage = get32(h + 20);
        coloursUsed = get32(h + 32);
    }
    if (planes != 1) invalid();
    switch (compression) {
    case detail::kBiRgb:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) invalid();
        break;
    case detail::kBiRle8:
        if (bpp != 8) invalid();
        break;
    case detail::kBiRle4:
        if (bpp != 4) invalid();
        break;
    case detail::kBiBitfields:
        if (bpp != 16 && bpp != 32) invalid();
        break;
    default:
        invalid();
    }
    const bool rle = compression == detail::kBiRle8 || compression == detail::kBiRle4;
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    if (width <= 0 || rows <= 0 || width > kMaxSide || rows > kMaxSide) invalid();
    if (rle && topDown) invalid();  // compressed bitmaps are always bottom-up
    const std::uint64_t stride = detail::dibStride(static_cast<std::uint64_t>(width), bpp);
    const std::uint64_t imageBytes = stride * static_cast<std::uint64_t>(rows);

    // The colour masks of a BITMAPINFOHEADER bitmap follow the header; the
    // later headers hold them.
    const std::uint64_t maskBytes = (!core && headerSize == 40 && compression == detail::kBiBitfields) ? 12 : 0;
    std::uint64_t paletteEntries = 0;
    if (bpp <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bpp;
        if (coloursUsed > full) invalid();
        paletteEntries = coloursUsed != 0 ? coloursUsed : full;
    }
    const std::uint64_t entrySize = core ? 3 : 4;
    const std::uint64_t paletteStart = kFile + headerSize + maskBytes;
    const std::uint64_t paletteEnd = paletteStart + paletteEntries * entrySize;
    if (paletteEnd > offBits || offBits > size) invalid();

    std::uint64_t bitsBytes;
    if (rle) {
        if (imageBytes > kMaxRleImageBytes) invalid();
        const std::uint64_t available = size - offBits;
        if (sizeImage > available) invalid();
        bitsBytes = sizeImage != 0 ? sizeImage : available;
        if (bitsBytes == 0) invalid();
    } else {
        bitsBytes = imageBytes;
        if (bitsBytes > size - offBits) invalid();
    }

    // The masks and the colour table, then on to the pixels.
    std::vector<std::uint8_t> tables(static_cast<std::size_t>(paletteEnd - kFile - headerSize));
    readExactly(file, tables.data(), tables.size());
    file.skip(offBits - paletteEnd);

    PreviewImage image;
    image.width = image.dibWidth = static_cast<int>(width);
    image.height = image.dibHeight = static_cast<int>(rows);
    if (core) {
        image.info.assign(detail::kInfoHeaderSize + paletteEntries * 4, 0);
        detail::putInfoHeader(image.info.data(), static_cast<std::int32_t>(width),
                              static_cast<std::int32_t>(height), bpp, 0, 0);
        for (std::uint64_t i = 0; i < paletteEntries; ++i)
            std::memcpy(image.info.data() + detail::kInfoHeaderSize + i * 4, tables.data() + i * 3, 3);
    } else {
        image.info.assign(h, h + headerSize);
        image.info.insert(image.info.end(), tables.begin(), tables.end());
        std::uint8_t* copy = image.info.data();
        // Any colour table of a 16/24/32-bit bitmap is only a hint; it is not
        // passed on, so the header must not announce it.
        if (bpp > 8) detail::put32(copy + 32, 0);
        // GDI bounds compressed data by the image size.
        if (rle) detail::put32(copy + 20, static_cast<std::uint32_t>(bitsBytes));
        // A colour profile would lie outside what is returned: draw as sRGB.
        if (headerSize == 124) {
            const std::uint32_t space = get32(copy + 56);
            if (space == kProfileEmbedded || space == kProfileLinked) {
                detail::put32(copy + 56, kSrgb);
                detail::put32(copy + 112, 0);  // profile data offset
                detail::put32(copy + 116, 0);  // profile size
            }
        }
    }

    // The size the picture is shown at, never more than its own. Compressed
    // bitmaps (at most kMaxRleImageBytes when expanded) are left to GDI.
    const FitSize shown = fitInBox(image.width, image.height, boxWidth, boxHeight);
    const auto dibWidth = static_cast<std::uint32_t>(std::clamp<std::int64_t>(shown.width, 1, width));
    const auto dibRows = static_cast<std::uint32_t>(std::clamp<std::int64_t>(shown.height, 1, rows));
    if (rle || (dibWidth == width && dibRows == rows)) {
        image.bits.resize(static_cast<std::size_t>(bitsBytes));
        readExactly(file, image.bits.data(), image.bits.size());
        if (rle) checkRle(image.bits.data(), image.bits.size(), compression == detail::kBiRle4);
        return image;
    }

    // Rows are scaled down as they are read, in the file's own pixel format:
    // each DIB pixel takes the picture's pixel at the middle of the part it
    // stands for, and rows no DIB row takes are passed over unread. Only one
    // row of the picture is held at a time.
    const auto dibRowBytes = static_cast<std::size_t>(detail::dibStride(dibWidth, bpp));
    image.dibWidth = static_cast<int>(dibWidth);
    image.dibHeight = static_cast<int>(dibRows);
    image.bits.assign(dibRowBytes * dibRows, 0);
    detail::put32(image.info.data() + 4, dibWidth);
    detail::put32(image.info.data() + 8, topDown ? static_cast<std::uint32_t>(-std::int64_t{dibRows}) : dibRows);
    detail::put32(image.info.data() + 20, static_cast<std::uint32_t>(image.bits.size()));
    std::vector<std::uint32_t> columns(dibWidth);
    for (std::uint32_t x = 0; x < dibWidth; ++x)
        columns[x] = static_cast<std::uint32_t>(detail::middleSource(x, dibWidth, static_cast<std::uint64_t>(width)));
    // DIB rows are stored in the order of the file's rows, bottom-up or
    // top-down alike; stored DIB row j takes stored row fileRow(j) of the file.
    const auto total = static_cast<std::uint64_t>(rows);
    auto fileRow = [&](std::uint32_t j) {
        return topDown ? detail::middleSource(j, dibRows, total)
                       : total - 1 - detail::middleSource(dibRows - 1 - j, dibRows, total);
    };
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    std::uint64_t next = 0;  // the file's next row
    for (std::uint32_t j = 0; j < dibRows;) {
        const std::uint64_t wanted = fileRow(j);
        file.skip((wanted - next) * stride);
        readExactly(file, row.data(), row.size());
        next = wanted + 1;
        std::uint8_t* first = image.bits.data() + std::size_t{j} * dibRowBytes;
        for (std::uint32_t x = 0; x < dibWidth; ++x) putPixel(first, x, bpp, pixelAt(row.data(), columns[x], bpp));
        for (++j; j < dibRows && fileRow(j) == wanted; ++j)
            std::memcpy(image.bits.data() + std::size_t{j} * dibRowBytes, first, dibRowBytes);
    }
    return image;
}

}  // namespace pictures
