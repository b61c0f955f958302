#include "preview.h"

#include <jerror.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#include "bmp_layout.h"
#include "exif.h"
#include "jpeg_convert.h"
#include "jpeg_decoder.h"
#include "turned_rows.h"

namespace pictures {

BitmapInvalid::BitmapInvalid() : std::runtime_error("Bitmap image is not valid") {}

// ---------------------------------------------------------------------------
// Fitting

FitSize fitInBox(int w, int h, int boxWidth, int boxHeight) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    boxWidth = std::max(boxWidth, 0);
    boxHeight = std::max(boxHeight, 0);
    if (w <= boxWidth && h <= boxHeight) return {w, h, false};
    // A picture with no width but too tall has no aspect ratio to keep: it is
    // shown as a zero-width column of the box's height (nothing is drawn).
    if (w == 0 || boxWidth == 0) return {0, boxHeight, true};
    // Aspect ratios as whole percentages (height per 100 of width).
    const std::int64_t ratio = std::int64_t{h} * 100 / w;
    const std::int64_t boxRatio = std::int64_t{boxHeight} * 100 / boxWidth;
    if (ratio == boxRatio) return {boxWidth, boxHeight, true};
    if (ratio < boxRatio) return {boxWidth, static_cast<int>(ratio * boxWidth / 100), true};
    return {static_cast<int>(std::int64_t{boxHeight} * 100 / ratio), boxHeight, true};
}

Fit fitPreview(int w, int h, const PreviewBox& box) {
    const FitSize size = fitInBox(w, h, box.width, box.height);
    return {box.left + (box.width - size.width) / 2, box.top + (box.height - size.height) / 2, size.width,
            size.height, size.stretch};
}

std::string formatSizeKb(std::uint64_t bytes, const std::string& decimalSeparator) {
    const double kb = static_cast<double>(bytes) / 1000.0;
    char text[64];
    // to_chars, unlike printf, does not depend on the C locale.
    const auto end = std::to_chars(text, text + sizeof text, kb, std::chars_format::general, 15).ptr;
    std::string out;
    for (const char* p = text; p != end; ++p) {
        if (*p == '.')
            out += decimalSeparator;
        else
            out += *p;
    }
    return out;
}

// ---------------------------------------------------------------------------
// JPEG preview

namespace {

// The picture's pixel (or line) that stands for DIB pixel i of count when
// outCount of them are shown as count: the one at the middle of its part.
std::uint64_t middleSource(std::uint64_t i, std::uint64_t count, std::uint64_t outCount) {
    return (2 * i + 1) * outCount / (2 * count);
}

}  // namespace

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
        return static_cast<std::uint32_t>(middleSource(i, count, outCount));
    };
    std::vector<std::uint32_t> columns(width);
    for (std::uint32_t x = 0; x < width; ++x) columns[x] = source(x, width, outWidth);
    std::vector<std::uint8_t> row(std::size_t{outWidth} * (cmyk ? 4 : 3));
    std::vector<std::uint8_t> bgr(cmyk ? std::size_t{outWidth} * 3 : 0);
    std::uint32_t next = 0;  // the next DIB row, from the top
    while (c.output_scanline < outHeight) {
        const std::uint32_t y = c.output_scanline;
        JSAMPROW rows[] = {row.data()};
        JDIMENSION got = 0;
        dec.run([&] { got = jpeg_read_scanlines(&c, rows, 1); });
        if (got == 0) dec.fail(JERR_TOO_LITTLE_DATA);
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

// ---------------------------------------------------------------------------
// Bitmap files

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

}  // namespace

namespace {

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
        columns[x] = static_cast<std::uint32_t>(middleSource(x, dibWidth, static_cast<std::uint64_t>(width)));
    // DIB rows are stored in the order of the file's rows, bottom-up or
    // top-down alike; stored DIB row j takes stored row fileRow(j) of the file.
    const auto total = static_cast<std::uint64_t>(rows);
    auto fileRow = [&](std::uint32_t j) {
        return topDown ? middleSource(j, dibRows, total) : total - 1 - middleSource(dibRows - 1 - j, dibRows, total);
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
