// libFuzzer target: arbitrary bytes as a bitmap file for the preview. A file
// that is accepted must give GDI everything it will read: the header, the
// colour masks and the colour table in the info block, and every pixel row
// (or every RLE record up to the end of the data) in the bits. Anything else
// than BitmapInvalid escaping, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>

#include "pictures/core/bmp_reader.h"

namespace {

[[noreturn]] void finding() { __builtin_trap(); }

std::uint32_t le16(const std::vector<std::uint8_t>& v, std::size_t at) {
    if (at + 2 > v.size()) finding();
    return v[at] | (std::uint32_t{v[at + 1]} << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& v, std::size_t at) {
    return le16(v, at) | (le16(v, at + 2) << 16);
}

// Walks RLE records the way a decoder does, up to the end-of-bitmap record
// or the end of the data; every byte it needs must be inside the bits.
void walkRle(const std::vector<std::uint8_t>& bits, bool fourBit) {
    std::size_t i = 0;
    auto need = [&](std::size_t n) {
        if (bits.size() - i < n) finding();
    };
    while (i < bits.size()) {
        need(2);
        const unsigned count = bits[i], value = bits[i + 1];
        i += 2;
        if (count != 0 || value == 0) continue;  // a run, the end of a line
        if (value == 1) return;                  // the end of the bitmap
        std::size_t bytes = 2;                   // a delta
        if (value > 2) {                         // literal pixels, in whole 16-bit words
            bytes = fourBit ? (value + 1) / 2 : value;
            bytes += bytes & 1;
        }
        need(bytes);
        i += bytes;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pictures::PreviewImage image;
    try {
        image = pictures::loadBmpPreview(data, size);
    } catch (const pictures::BitmapInvalid&) {
        return 0;
    }

    // What GDI reads of the info block: a BITMAPINFOHEADER or a later one.
    const std::vector<std::uint8_t>& info = image.info;
    const std::uint32_t headerSize = le32(info, 0);
    if (headerSize < 40 || headerSize > info.size()) finding();
    const auto width = static_cast<std::int32_t>(le32(info, 4));
    const auto height = static_cast<std::int32_t>(le32(info, 8));
    const std::uint32_t planes = le16(info, 12);
    const std::uint32_t bpp = le16(info, 14);
    const std::uint32_t compression = le32(info, 16);
    const std::uint32_t sizeImage = le32(info, 20);
    const std::uint32_t coloursUsed = le32(info, 32);
    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN) finding();
    const std::uint64_t rows = height < 0 ? -std::int64_t{height} : height;
    if (image.width != width || image.dibWidth != width || image.height != static_cast<std::int64_t>(rows) ||
        image.dibHeight != image.height)
        finding();

    std::uint64_t masks = 0;
    if (compression == 3) {
        if (bpp != 16 && bpp != 32) finding();
        if (headerSize == 40) masks = 12;
    }
    std::uint64_t palette = 0;
    if (bpp <= 8) {
        if (bpp != 1 && bpp != 4 && bpp != 8) finding();
        const std::uint64_t full = std::uint64_t{1} << bpp;
        if (coloursUsed > full) finding();
        palette = coloursUsed != 0 ? coloursUsed : full;
    } else if (coloursUsed != 0) {
        finding();  // a table GDI would read but that is not there
    }
    if (headerSize + masks + palette * 4 > info.size()) finding();

    const std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(width)} * bpp + 31) / 32 * 4;
    switch (compression) {
    case 0:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) finding();
        if (image.bits.size() < stride * rows) finding();
        break;
    case 1:
    case 2:
        if (bpp != (compression == 1 ? 8u : 4u) || height < 0) finding();
        if (sizeImage != image.bits.size() || sizeImage == 0) finding();
        walkRle(image.bits, compression == 2);
        break;
    case 3:
        if (image.bits.size() < stride * rows) finding();
        break;
    default:
        finding();
    }
    return 0;
}
