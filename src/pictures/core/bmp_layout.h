// Byte layout of Windows bitmap headers (all fields little-endian).
// Internal to the pictures core.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pictures::detail {

constexpr std::size_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::size_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

inline void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

inline std::uint32_t get16(const std::uint8_t* p) { return p[0] | (std::uint32_t{p[1]} << 8); }

inline std::uint32_t get32(const std::uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }

// Bytes in one DIB row: rows start on 32-bit boundaries.
inline std::uint64_t dibStride(std::uint64_t width, unsigned bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Writes a BITMAPINFOHEADER for an uncompressed (BI_RGB) DIB at p.
inline void putInfoHeader(std::uint8_t* p, std::int32_t width, std::int32_t height, unsigned bitsPerPixel,
                          std::uint32_t imageSize, std::uint32_t coloursUsed) {
    put32(p, static_cast<std::uint32_t>(kInfoHeaderSize));
    put32(p + 4, static_cast<std::uint32_t>(width));
    put32(p + 8, static_cast<std::uint32_t>(height));
    put16(p + 12, 1);  // planes
    put16(p + 14, bitsPerPixel);
    put32(p + 16, kBiRgb);
    put32(p + 20, imageSize);
    put32(p + 24, 0);  // horizontal resolution
    put32(p + 28, 0);  // vertical resolution
    put32(p + 32, coloursUsed);
    put32(p + 36, 0);  // important colours
}

}  // namespace pictures::detail
