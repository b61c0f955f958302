// PNG, GIF and TIFF files made on the spot, byte by byte, for the pictures the
// system's codecs decode: small, uncompressed where the format allows
// (stored deflate blocks for PNG, an LZW stream that never grows past 9-bit
// codes for GIF), so that every sample is known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace support {

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 of PNG chunks (and of zip and gzip).
std::uint32_t crc32(const std::uint8_t* p, std::size_t n);

struct PngFile {
    int width = 1, height = 1;
    int bitDepth = 8;    // 1, 2, 4, 8 or 16
    int colourType = 2;  // 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA
    Bytes rows;          // height rows of packed samples, without filter bytes (big-endian 16-bit)
    Bytes palette;       // RGB triplets (colour type 3)
    Bytes transparency;  // tRNS: alpha per palette entry (colour type 3)
};
Bytes makePng(const PngFile& png);

struct GifFrame {
    int left = 0, top = 0, width = 1, height = 1;
    Bytes indices;              // width * height palette indices, top-down
    int transparentIndex = -1;  // a graphic control extension when >= 0
};
// A GIF89a with a 256-entry global colour table (RGB triplets, padded with
// black) and the given frames.
Bytes makeGif(int width, int height, const Bytes& palette, const std::vector<GifFrame>& frames);

// A little-endian, uncompressed, single-strip RGB TIFF of 8-bit samples, with
// an Orientation tag when orientation is not 0.
Bytes makeTiff(int width, int height, const Bytes& rgb, int orientation = 0);

}  // namespace support
