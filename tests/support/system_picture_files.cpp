/*
 * Writes PNG, GIF and TIFF files byte by byte. makePng emits IHDR, an optional PLTE and tRNS, one
 * IDAT and IEND through chunk, which adds each chunk's length and CRC; pixel rows get a zero
 * filter byte and are wrapped by zlibStored. makeGif writes the header, a 256-entry table, a
 * looping extension when there are several frames, and per-frame image blocks whose LZW data uses
 * only literal 9-bit codes. makeTiff writes a little-endian header, one IFD, a bits-per-sample
 * array and then the pixels. put16 and put32 from picture_files.h supply the little-endian fields,
 * and be32 supplies PNG's big-endian ones.
 */
#include "support/system_picture_files.h"

#include "support/picture_files.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace support {
namespace {

// Most significant byte first: 13 becomes 00 00 00 0D.
void be32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC covers the type and the data but not the length, which is why start is taken after the
// length is written.
void chunk(Bytes& png, const char* type, const Bytes& data) {
    be32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(png, crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes zlibStored(const Bytes& raw) {
    // 0x78 0x01 is a zlib header for deflate with a 32K window; 0x7801 is a multiple of 31, as the
    // header check requires.
    Bytes z = {0x78, 0x01};
    std::size_t at = 0;
    // The do-while makes empty input still produce one final stored block of length 0.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        // The first header byte sets BFINAL only on the last block, with BTYPE 00 for stored data.
        z.push_back(at + n == raw.size() ? 1 : 0);
        put16(z, static_cast<std::uint32_t>(n));
        // LEN is followed by its one's complement NLEN, so n = 5 gives 05 00 FA FF.
        put16(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // The Adler-32 of the uncompressed data follows the blocks, big-endian; empty input gives 1.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, (b << 16) | a);
    return z;
}

// Samples per pixel for each colour type. Gray, palette and unknown types count as 1.
int channels(int colourType) {
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

}  // namespace

// A bitwise reflected CRC-32. 0u - (crc & 1) is all ones when the low bit is set, so the
// polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

Bytes makePng(const PngFile& p) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    be32(header, static_cast<std::uint32_t>(p.width));
    be32(header, static_cast<std::uint32_t>(p.height));
    header.push_back(static_cast<std::uint8_t>(p.bitDepth));
    header.push_back(static_cast<std::uint8_t>(p.colourType));
    // The compression and filter method fields are both 0.
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);  // not interlaced
    chunk(png, "IHDR", header);
    // Each optional chunk is written only when it has data, and they follow the order PNG needs:
    // IHDR, PLTE, tRNS, IDAT.
    if (!p.palette.empty()) chunk(png, "PLTE", p.palette);
    if (!p.transparency.empty()) chunk(png, "tRNS", p.transparency);
    // Filter type 0 before each row.
    const std::size_t rowBytes = (static_cast<std::size_t>(p.width) * channels(p.colourType) * p.bitDepth + 7) / 8;
    Bytes raw;
    // rows is split every rowBytes, and a short final row is copied as it is. The number of rows
    // is not checked against height.
    for (std::size_t at = 0; at < p.rows.size(); at += rowBytes) {
        raw.push_back(0);
        raw.insert(raw.end(), p.rows.begin() + static_cast<std::ptrdiff_t>(at),
                   p.rows.begin() + static_cast<std::ptrdiff_t>(std::min(at + rowBytes, p.rows.size())));
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

Bytes makeGif(int width, int height, const Bytes& palette, const std::vector<GifFrame>& frames) {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    put16(gif, static_cast<std::uint32_t>(width));
    put16(gif, static_cast<std::uint32_t>(height));
    gif.push_back(0xF7);  // global table of 256 entries, 8 bits of colour
    gif.push_back(0);     // background index
    gif.push_back(0);
    // The palette is padded with zeros, or cut, to exactly 768 bytes.
    Bytes table = palette;
    table.resize(256 * 3, 0);
    gif.insert(gif.end(), table.begin(), table.end());
    if (frames.size() > 1) {  // loops forever, as animations do
        const char app[] = "NETSCAPE2.0";
        // An application extension holding a 3-byte sub-block: id 1, then a loop count of 0.
        gif.insert(gif.end(), {0x21, 0xFF, 11});
        gif.insert(gif.end(), app, app + 11);
        gif.insert(gif.end(), {3, 1, 0, 0, 0});
    }
    for (const GifFrame& f : frames) {
        // A graphic control extension goes before a frame that is transparent or part of an
        // animation. Bit 0 of its packed byte flags transparency, and the delay is 10 hundredths.
        if (f.transparentIndex >= 0 || frames.size() > 1) {
            gif.insert(gif.end(), {0x21, 0xF9, 4});
            gif.push_back(f.transparentIndex >= 0 ? 1 : 0);
            put16(gif, 10);  // delay
            // Without transparency the index byte is 0; the flag bit is clear, so it does not take
            // effect.
            gif.push_back(static_cast<std::uint8_t>(std::max(f.transparentIndex, 0)));
            gif.push_back(0);
        }
        gif.push_back(0x2C);
        put16(gif, static_cast<std::uint32_t>(f.left));
        put16(gif, static_cast<std::uint32_t>(f.top));
        put16(gif, static_cast<std::uint32_t>(f.width));
        put16(gif, static_cast<std::uint32_t>(f.height));
        gif.push_back(0);  // no local table, not interlaced
        gif.push_back(8);  // LZW minimum code size
        // Codes of 9 bits: a clear code, then at most 250 pixels as literal
        // codes, so the table never reaches 512 entries; then again.
        Bytes data;
        std::uint32_t bits = 0;
        int count = 0;
        // Codes are packed least-significant bit first, 9 bits each; bits holds the count bits not
        // yet written.
        auto emit = [&](std::uint32_t code) {
            bits |= code << count;
            count += 9;
            while (count >= 8) {
                data.push_back(static_cast<std::uint8_t>(bits));
                bits >>= 8;
                count -= 8;
            }
        };
        for (std::size_t i = 0; i < f.indices.size(); ++i) {
            // The clear code also comes at i = 0, so every stream starts with one.
            if (i % 250 == 0) emit(256);
            emit(f.indices[i]);
        }
        // 257 is the end-of-information code.
        emit(257);
        // Flushes the last partial byte, whose high bits are zero.
        if (count > 0) data.push_back(static_cast<std::uint8_t>(bits));
        // The data goes out in sub-blocks of at most 255 bytes, each after its length byte; a
        // zero-length block ends the image.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            gif.push_back(static_cast<std::uint8_t>(n));
            gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        gif.push_back(0);
    }
    gif.push_back(0x3B);
    return gif;
}

Bytes makeTiff(int width, int height, const Bytes& rgb, int orientation) {
    Bytes t = {'I', 'I', 42, 0};
    put32(t, 8);
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    const std::uint32_t entries = orientation ? 11 : 10;
    // Each entry is 12 bytes and IFD0 sits at 8, after a 2-byte count, with a 4-byte next offset
    // at its end. With 10 entries, afterIfd = 8 + 2 + 120 + 4 = 134, the 6-byte bits array goes
    // there, and the pixels start at 140.
    const std::uint32_t afterIfd = 8 + 2 + entries * 12 + 4;
    const std::uint32_t bitsAt = afterIfd, pixelsAt = afterIfd + 6;
    std::vector<Entry> ifd = {{256, 4, 1, static_cast<std::uint32_t>(width)},
                              {257, 4, 1, static_cast<std::uint32_t>(height)},
                              {258, 3, 3, bitsAt},
                              {259, 3, 1, 1},  // no compression
                              {262, 3, 1, 2},  // RGB
                              {273, 4, 1, pixelsAt},
                              {277, 3, 1, 3},
                              {278, 4, 1, static_cast<std::uint32_t>(height)},
                              {279, 4, 1, static_cast<std::uint32_t>(rgb.size())},
                              {284, 3, 1, 1}};  // samples interleaved
    // Inserting at index 6 places tag 274 between 273 and 277, so the tags stay in ascending
    // order.
    if (orientation) ifd.insert(ifd.begin() + 6, Entry{274, 3, 1, static_cast<std::uint32_t>(orientation)});
    put16(t, static_cast<std::uint16_t>(entries));
    for (const Entry& e : ifd) {
        put16(t, e.tag);
        put16(t, e.type);
        put32(t, e.count);
        // A single SHORT fits left-justified in the value field. Tag 258 holds three SHORTs (6
        // bytes), so its value is the offset bitsAt.
        if (e.type == 3 && e.count == 1) {
            put16(t, static_cast<std::uint16_t>(e.value));
            put16(t, 0);
        } else {
            put32(t, e.value);
        }
    }
    put32(t, 0);
    // The array that tag 258 points to: 8 bits for each of the three samples.
    for (int i = 0; i < 3; ++i) put16(t, 8);
    t.insert(t.end(), rgb.begin(), rgb.end());
    return t;
}

}  // namespace support
