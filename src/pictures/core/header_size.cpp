#include "header_size.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "exif.h"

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

std::optional<HeaderSize> sized(std::uint32_t width, std::uint32_t height, HeaderFormat format) {
    if (width == 0 || height == 0) return std::nullopt;
    HeaderSize size;
    size.width = width;
    size.height = height;
    size.format = format;
    return size;
}

constexpr std::uint32_t kOrientationTag = 0x0112;

// The signature, then the IHDR chunk, which must come first.
std::optional<HeaderSize> pngSize(const Bytes& b) {
    if (!b.has(0, 24) || !b.starts(12, "IHDR")) return std::nullopt;
    return sized(b.be32(16), b.be32(20), HeaderFormat::Png);
}

// The logical screen every frame is drawn on.
std::optional<HeaderSize> gifSize(const Bytes& b) {
    if (!b.has(0, 10)) return std::nullopt;
    return sized(b.le16(6), b.le16(8), HeaderFormat::Gif);
}

// RIFF, then the first chunk: lossy (VP8), lossless (VP8L) or extended (VP8X,
// whose canvas is the picture's size).
std::optional<HeaderSize> webpSize(const Bytes& b) {
    if (b.starts(12, "VP8 ")) {
        // A key frame: 3 bytes of frame tag, the start code, then 14-bit sizes.
        if (!b.has(20, 10) || b.at(23) != 0x9D || b.at(24) != 0x01 || b.at(25) != 0x2A) return std::nullopt;
        return sized(b.le16(26) & 0x3FFF, b.le16(28) & 0x3FFF, HeaderFormat::Webp);
    }
    if (b.starts(12, "VP8L")) {
        if (!b.has(20, 5) || b.at(20) != 0x2F) return std::nullopt;
        const std::uint32_t bits = b.le32(21);
        return sized((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1, HeaderFormat::Webp);
    }
    if (b.starts(12, "VP8X")) {
        if (!b.has(20, 10)) return std::nullopt;
        return sized(b.le24(24) + 1, b.le24(27) + 1, HeaderFormat::Webp);
    }
    return std::nullopt;
}

// The first directory of a TIFF or a JPEG XR: the picture's width and height
// (SHORT or LONG, by the format's own tags) and its Orientation.
std::optional<HeaderSize> directorySize(const Bytes& b, bool bigEndian, std::uint32_t widthTag,
                                        std::uint32_t heightTag, HeaderFormat format) {
    auto u16 = [&](std::size_t o) { return bigEndian ? b.be16(o) : b.le16(o); };
    auto u32 = [&](std::size_t o) { return bigEndian ? b.be32(o) : b.le32(o); };
    if (!b.has(0, 8)) return std::nullopt;
    const std::size_t directory = u32(4);
    if (!b.has(directory, 2)) return std::nullopt;
    const std::size_t entries = u16(directory);
    std::uint32_t width = 0, height = 0;
    int orientation = kOrientationNormal;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        if (!b.has(entry, 12)) return std::nullopt;
        const std::uint32_t tag = u16(entry), type = u16(entry + 2), count = u32(entry + 4);
        if (count != 1) continue;
        std::uint32_t value = 0;
        if (type == 3) value = u16(entry + 8);        // SHORT
        else if (type == 4) value = u32(entry + 8);   // LONG
        else continue;
        if (tag == widthTag) width = value;
        else if (tag == heightTag) height = value;
        else if (tag == kOrientationTag && type == 3 && value >= 1 && value <= 8) orientation = static_cast<int>(value);
    }
    std::optional<HeaderSize> found = sized(width, height, format);
    if (found) found->orientation = orientation;
    return found;
}

// The orientation of first followed by then, in Exif's numbering: the one
// that puts every pixel where the two together put it.
int followedBy(int first, int then) {
    constexpr std::uint32_t w = 2, h = 3;  // no turn of a 2 x 3 picture looks like another
    const bool swapped = swapsSides(first);
    for (int o = 1; o <= 8; ++o) {
        bool same = true;
        for (std::uint32_t y = 0; y < h && same; ++y)
            for (std::uint32_t x = 0; x < w && same; ++x) {
                const Point mid = turnedPoint(first, x, y, w, h);
                const Point end = turnedPoint(then, mid.x, mid.y, swapped ? h : w, swapped ? w : h);
                const Point direct = turnedPoint(o, x, y, w, h);
                same = direct.x == end.x && direct.y == end.y;
            }
        if (same) return o;
    }
    return kOrientationNormal;
}

// An ISO base media file box: its type, where its contents start and where
// it ends (cut to the bytes given).
struct Box {
    std::uint32_t type = 0;
    std::size_t body = 0;
    std::size_t end = 0;
};

constexpr std::uint32_t fourCc(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
}

// The box at `at`, inside a parent that ends at `end`; false when its header
// is not there or it claims to end before its header or after its parent.
// A box that runs on past the bytes given ends where they end.
bool boxAt(const Bytes& b, std::size_t at, std::size_t end, std::size_t given, Box& box) {
    if (at >= end || !b.has(at, 8)) return false;
    std::uint64_t size = b.be32(at);
    std::size_t header = 8;
    if (size == 1) {
        if (!b.has(at, 16)) return false;
        size = std::uint64_t{b.be32(at + 8)} << 32 | b.be32(at + 12);
        header = 16;
    } else if (size == 0) {
        size = end - at;  // to the end of the parent
    }
    if (size < header || size > end - at) return false;
    box.type = b.be32(at + 4);
    box.body = at + header;
    box.end = static_cast<std::size_t>(std::min<std::uint64_t>(at + size, given));
    return true;
}

// Calls found(box) for each box from `at` to `end` until it returns true.
template <class Found>
bool eachBox(const Bytes& b, std::size_t at, std::size_t end, std::size_t given, Found found) {
    Box box;
    while (boxAt(b, at, end, given, box)) {
        if (found(box)) return true;
        if (box.end <= at || box.end >= given) break;
        at = box.end;
    }
    return false;
}

bool isHeifBrand(std::uint32_t brand) {
    for (const std::uint32_t known : {fourCc("mif1"), fourCc("msf1"), fourCc("heic"), fourCc("heix"), fourCc("hevc"),
                                      fourCc("hevx"), fourCc("heim"), fourCc("heis"), fourCc("avif"), fourCc("avis")})
        if (brand == known) return true;
    return false;
}

// HEIF: the ftyp box first, then in the meta box the primary item (pitm),
// the properties (iprp: ipco holds them, ipma says which belong to which
// item). The primary item's ispe is its size as stored; its irot and imir,
// in the order they are associated, turn it to be seen.
std::optional<HeaderSize> heifSize(const Bytes& b, std::size_t given) {
    Box ftyp;
    if (!boxAt(b, 0, given, given, ftyp) || ftyp.type != fourCc("ftyp") || !b.has(ftyp.body, 4)) return std::nullopt;
    bool heif = isHeifBrand(b.be32(ftyp.body));
    for (std::size_t at = ftyp.body + 8; !heif && at + 4 <= ftyp.end; at += 4) heif = isHeifBrand(b.be32(at));
    if (!heif) return std::nullopt;

    // The file's top-level boxes run on past the bytes given.
    constexpr std::size_t kFileEnd = ~std::size_t{0};
    Box meta;
    if (!eachBox(b, 0, kFileEnd, given, [&](const Box& box) { meta = box; return box.type == fourCc("meta"); }))
        return std::nullopt;
    const std::size_t metaBody = meta.body + 4;  // version and flags
    std::optional<std::uint32_t> primary;
    Box ipco{}, ipma{};
    bool haveIpco = false, haveIpma = false;
    eachBox(b, metaBody, meta.end, given, [&](const Box& box) {
        if (box.type == fourCc("pitm") && b.has(box.body, 6))
            primary = b.at(box.body) == 0 ? b.be16(box.body + 4) : (b.has(box.body, 8) ? b.be32(box.body + 4) : 0);
        if (box.type == fourCc("iprp")) {
            eachBox(b, box.body, box.end, given, [&](const Box& inner) {
                if (inner.type == fourCc("ipco") && !haveIpco) ipco = inner, haveIpco = true;
                if (inner.type == fourCc("ipma") && !haveIpma) ipma = inner, haveIpma = true;
                return false;
            });
        }
        return false;
    });
    if (!primary || !haveIpco || !haveIpma || !b.has(ipma.body, 8)) return std::nullopt;

    // The primary item's property indices (1-based into ipco), in order.
    const std::uint32_t version = b.at(ipma.body);
    const bool wideIndex = (b.at(ipma.body + 3) & 1) != 0;
    const std::size_t idBytes = version < 1 ? 2 : 4;
    std::uint32_t entries = b.be32(ipma.body + 4);
    std::size_t at = ipma.body + 8;
    std::uint32_t indices[32];
    std::size_t count = 0;
    bool found = false;
    for (; entries > 0 && !found; --entries) {
        if (at + idBytes + 1 > ipma.end || !b.has(at, idBytes + 1)) return std::nullopt;
        const std::uint32_t item = idBytes == 2 ? b.be16(at) : b.be32(at);
        const std::uint32_t associations = b.at(at + idBytes);
        at += idBytes + 1;
        const std::size_t each = wideIndex ? 2 : 1;
        if (!b.has(at, associations * each) || at + associations * each > ipma.end) return std::nullopt;
        if (item == *primary) {
            found = true;
            for (std::uint32_t k = 0; k < associations && count < std::size(indices); ++k)
                indices[count++] = wideIndex ? b.be16(at + k * 2) & 0x7FFF : b.at(at + k) & 0x7F;
        }
        at += associations * each;
    }
    if (!found) return std::nullopt;

    std::uint32_t width = 0, height = 0;
    int orientation = kOrientationNormal;
    for (std::size_t k = 0; k < count; ++k) {
        if (indices[k] == 0) continue;
        Box property;
        std::uint32_t index = 0;
        if (!eachBox(b, ipco.body, ipco.end, given, [&](const Box& box) { property = box; return ++index == indices[k]; }))
            continue;
        if (property.type == fourCc("ispe") && property.body + 12 <= property.end) {
            width = b.be32(property.body + 4);
            height = b.be32(property.body + 8);
        } else if (property.type == fourCc("irot") && property.body < property.end) {
            // Quarter turns anticlockwise.
            static constexpr int turns[4] = {1, 8, 3, 6};
            orientation = followedBy(orientation, turns[b.at(property.body) & 3]);
        } else if (property.type == fourCc("imir") && property.body < property.end) {
            // Mirrored about a vertical axis (left and right change places)
            // or a horizontal one.
            orientation = followedBy(orientation, (b.at(property.body) & 1) == 0 ? 2 : 4);
        }
    }
    std::optional<HeaderSize> result = sized(width, height, HeaderFormat::Heif);
    if (result) result->orientation = orientation;
    return result;
}

}  // namespace

std::optional<HeaderSize> systemPictureSize(const std::uint8_t* head, std::size_t size) {
    const Bytes b(head, size);
    if (b.starts(0, "\x89PNG\r\n\x1A\n")) return pngSize(b);
    if (b.starts(0, "GIF87a") || b.starts(0, "GIF89a")) return gifSize(b);
    if (b.starts(0, "RIFF") && b.starts(8, "WEBP")) return webpSize(b);
    if (b.starts(0, "II*") && b.has(3, 1) && b.at(3) == 0) return directorySize(b, false, 256, 257, HeaderFormat::Tiff);
    if (b.starts(0, "MM") && b.has(2, 2) && b.at(2) == 0 && b.at(3) == 42)
        return directorySize(b, true, 256, 257, HeaderFormat::Tiff);
    // JPEG XR: "II", 0xBC, the version; its own tags for the size.
    if (b.starts(0, "II\xBC") && b.has(3, 1) && b.at(3) <= 1)
        return directorySize(b, false, 0xBC80, 0xBC81, HeaderFormat::JpegXr);
    if (b.starts(4, "ftyp")) return heifSize(b, size);
    return std::nullopt;
}

}  // namespace pictures
