// Picture files made on the spot: JPEGs compressed with libjpeg, and BMPs put
// together field by field so that a test can break any one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs size_t and FILE first
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace support {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields.
void put16(Bytes& b, std::uint32_t v);
void put32(Bytes& b, std::uint32_t v);

// Samples to compress: top-down rows of interleaved components.
struct Picture {
    int width = 0, height = 0, components = 3;
    Bytes samples;
};

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    int hSamp = 2, vSamp = 2;               // luma sampling factors (colour only)
    J_COLOR_SPACE inSpace = JCS_UNKNOWN;    // default: gray or RGB by components
    J_COLOR_SPACE fileSpace = JCS_UNKNOWN;  // default: libjpeg's choice
    bool adobeMarker = true;                // for CMYK files
};

// The JPEG file of the picture.
Bytes encodeJpeg(const Picture& picture, const JpegOptions& options = {});

// The payload of an APP1 Exif segment ("Exif\0\0" and TIFF data) whose IFD0
// holds a filler tag and then the Orientation tag with the given value, in
// big-endian (Motorola) or little-endian (Intel) order.
Bytes exifPayload(int orientation, bool bigEndian = false);

// The JPEG with an APP1 segment of that payload right after its SOI marker.
Bytes withApp1(const Bytes& jpeg, const Bytes& payload);

// A JPEG file of width x height with 1 (gray) or 3 (colour) components: a gradient.
std::string makeJpeg(int width, int height, int components = 3);

// A progressive colour JPEG of width x height whose last scan is repeated until
// the file has `scans` scans (at least the ten libjpeg writes), as a damaged or
// hostile file may; libjpeg only warns about the repeats.
std::string makeJpegWithScans(int width, int height, int scans);

// A bitmap file put together field by field, so each case can break one thing.
struct BmpFile {
    char magic[2] = {'B', 'M'};
    std::uint32_t headerSize = 40;  // 12 for a core header
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint32_t planes = 1;
    std::uint32_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t coloursUsed = 0;
    Bytes afterHeader;  // masks and palette, as stored
    Bytes bits;
    std::optional<std::uint32_t> offBits;  // default: right after afterHeader
    std::size_t cut = 0;                    // bytes removed from the end

    Bytes bytes() const;
};

// An uncompressed 24-bit bottom-up BMP file of width x height.
std::string makeBmp(int width, int height);

// The bits per pixel a BMP file's info header gives; 0 for anything else.
int bmpBitCount(const std::string& bmp);

}  // namespace support
