#include "header_size.h"

#include <cstring>

namespace pictures {
namespace {

// Reads of fixed-size numbers that fail, instead of reading past the end.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
    bool starts(std::size_t offset, const char* text) const {
        const std::size_t n = std::strlen(text);
        return has(offset, n) && std::memcmp(data_ + offset, text, n) == 0;
    }
    std::uint32_t at(std::size_t offset) const { return data_[offset]; }
    std::uint32_t le16(std::size_t offset) const { return at(offset) | at(offset + 1) << 8; }
    std::uint32_t le24(std::size_t offset) const { return le16(offset) | at(offset + 2) << 16; }
    std::uint32_t le32(std::size_t offset) const { return le16(offset) | le16(offset + 2) << 16; }
    std::uint32_t be16(std::size_t offset) const { return at(offset) << 8 | at(offset + 1); }
    std::uint32_t be32(std::size_t offset) const { return be16(offset) << 16 | be16(offset + 2); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

std::optional<HeaderSize> sized(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    return HeaderSize{width, height};
}

// The signature, then the IHDR chunk, which must come first.
std::optional<HeaderSize> pngSize(const Bytes& b) {
    if (!b.has(0, 24) || !b.starts(12, "IHDR")) return std::nullopt;
    return sized(b.be32(16), b.be32(20));
}

// The logical screen every frame is drawn on.
std::optional<HeaderSize> gifSize(const Bytes& b) {
    if (!b.has(0, 10)) return std::nullopt;
    return sized(b.le16(6), b.le16(8));
}

// RIFF, then the first chunk: lossy (VP8), lossless (VP8L) or extended (VP8X,
// whose canvas is the picture's size).
std::optional<HeaderSize> webpSize(const Bytes& b) {
    if (b.starts(12, "VP8 ")) {
        // A key frame: 3 bytes of frame tag, the start code, then 14-bit sizes.
        if (!b.has(20, 10) || b.at(23) != 0x9D || b.at(24) != 0x01 || b.at(25) != 0x2A) return std::nullopt;
        return sized(b.le16(26) & 0x3FFF, b.le16(28) & 0x3FFF);
    }
    if (b.starts(12, "VP8L")) {
        if (!b.has(20, 5) || b.at(20) != 0x2F) return std::nullopt;
        const std::uint32_t bits = b.le32(21);
        return sized((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1);
    }
    if (b.starts(12, "VP8X")) {
        if (!b.has(20, 10)) return std::nullopt;
        return sized(b.le24(24) + 1, b.le24(27) + 1);
    }
    return std::nullopt;
}

// The first directory's ImageWidth and ImageLength, SHORT or LONG.
std::optional<HeaderSize> tiffSize(const Bytes& b, bool bigEndian) {
    auto u16 = [&](std::size_t o) { return bigEndian ? b.be16(o) : b.le16(o); };
    auto u32 = [&](std::size_t o) { return bigEndian ? b.be32(o) : b.le32(o); };
    if (!b.has(0, 8)) return std::nullopt;
    const std::size_t directory = u32(4);
    if (!b.has(directory, 2)) return std::nullopt;
    const std::size_t entries = u16(directory);
    std::uint32_t width = 0, height = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        if (!b.has(entry, 12)) return std::nullopt;
        const std::uint32_t tag = u16(entry), type = u16(entry + 2), count = u32(entry + 4);
        if ((tag != 256 && tag != 257) || count != 1) continue;
        std::uint32_t value = 0;
        if (type == 3) value = u16(entry + 8);        // SHORT
        else if (type == 4) value = u32(entry + 8);   // LONG
        else continue;
        (tag == 256 ? width : height) = value;
    }
    return sized(width, height);
}

}  // namespace

std::optional<HeaderSize> systemPictureSize(const std::uint8_t* head, std::size_t size) {
    const Bytes b(head, size);
    if (b.starts(0, "\x89PNG\r\n\x1A\n")) return pngSize(b);
    if (b.starts(0, "GIF87a") || b.starts(0, "GIF89a")) return gifSize(b);
    if (b.starts(0, "RIFF") && b.starts(8, "WEBP")) return webpSize(b);
    if (b.starts(0, "II*") && b.has(3, 1) && b.at(3) == 0) return tiffSize(b, false);
    if (b.starts(0, "MM") && b.has(2, 2) && b.at(2) == 0 && b.at(3) == 42) return tiffSize(b, true);
    return std::nullopt;
}

}  // namespace pictures
