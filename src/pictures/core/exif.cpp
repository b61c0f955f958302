/*
 * exifOrientation checks the "Exif\0\0" header, the TIFF byte-order mark and magic 42, then
 * follows the offset to IFD0 and looks through its entries for tag 0x0112. Every read goes through
 * Tiff, which refuses bytes past the segment's end. Any inconsistency gives the normal orientation
 * rather than an error. turnedPoint maps a stored pixel to its place on screen for each of the
 * eight orientations.
 */
#include "exif.h"

#include <cstring>

namespace pictures {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kExifHeader = 6;  // "Exif\0\0"
constexpr std::size_t kEntrySize = 12;

// The TIFF data of the segment, read in its own byte order; every read is
// checked against its end.
class Tiff {
public:
    Tiff(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian) {}

    bool read16(std::size_t at, std::uint16_t& value) const {
        // at is compared with size_ first, so size_ - at cannot wrap around.
        if (at > size_ || size_ - at < 2) return false;
        const std::uint8_t* p = data_ + at;
        value = static_cast<std::uint16_t>(bigEndian_ ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
        return true;
    }

    bool read32(std::size_t at, std::uint32_t& value) const {
        std::uint16_t a = 0, b = 0;
        if (!read16(at, a) || !read16(at + 2, b)) return false;
        // The two 16-bit halves are joined in the segment's byte order: the first half is the high
        // one in big-endian data.
        value = bigEndian_ ? (std::uint32_t{a} << 16) | b : (std::uint32_t{b} << 16) | a;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool bigEndian_;
};

}  // namespace

int exifOrientation(const std::uint8_t* payload, std::size_t size) {
    // Eight TIFF bytes (byte order, magic, IFD offset) are required, so tiffData[0] and
    // tiffData[1] can be read below.
    if (payload == nullptr || size < kExifHeader + 8 || std::memcmp(payload, "Exif\0\0", kExifHeader) != 0)
        return kOrientationNormal;
    const std::uint8_t* tiffData = payload + kExifHeader;
    const std::size_t tiffSize = size - kExifHeader;
    bool bigEndian;
    if (tiffData[0] == 'I' && tiffData[1] == 'I')
        bigEndian = false;
    else if (tiffData[0] == 'M' && tiffData[1] == 'M')
        bigEndian = true;
    else
        return kOrientationNormal;
    const Tiff tiff(tiffData, tiffSize, bigEndian);
    std::uint16_t magic = 0, entries = 0;
    std::uint32_t ifd = 0;
    // read16 at ifd fails when the offset points past the segment.
    if (!tiff.read16(2, magic) || magic != 42 || !tiff.read32(4, ifd) || !tiff.read16(ifd, entries))
        return kOrientationNormal;
    // The whole directory must lie inside the segment: one cut short is damaged.
    if ((tiffSize - ifd - 2) / kEntrySize < entries) return kOrientationNormal;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + i * kEntrySize;
        std::uint16_t tag = 0, type = 0, value = 0;
        std::uint32_t count = 0;
        // This read cannot fail, because the whole directory was checked to lie inside the
        // segment.
        tiff.read16(entry, tag);
        if (tag != kOrientationTag) continue;
        // The first Orientation entry decides: a wrong type, a count other than 1, or a value
        // outside 1..8 gives the normal orientation without searching further.
        if (!tiff.read16(entry + 2, type) || type != kTypeShort || !tiff.read32(entry + 4, count) || count != 1 ||
            !tiff.read16(entry + 8, value) || value < 1 || value > 8)
            return kOrientationNormal;
        return value;
    }
    return kOrientationNormal;
}

Point turnedPoint(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    switch (orientation) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    // Orientation 6 on a 4 x 3 picture sends stored (0, 0) to (2, 0), the top-right corner of the
    // 3-wide screen.
    case 6: return {height - 1 - y, x};
    case 7: return {height - 1 - y, width - 1 - x};
    case 8: return {y, width - 1 - x};
    default: return {x, y};
    }
}

}  // namespace pictures
