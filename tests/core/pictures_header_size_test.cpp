/*
 * Checks how pictures::systemPictureSize reads width, height, EXIF-style orientation and format
 * from the first bytes of PNG, GIF, TIFF, WebP, JPEG XR and HEIF files, and how
 * pictures::pictureOrientation turns that into portrait or landscape. The PNG, GIF and
 * little-endian TIFF heads come from the support writers. The others are built here byte by byte:
 * little-endian for RIFF and JPEG XR, big-endian for TIFF and ISO boxes. Each table case pairs a
 * head with the size it should give, or nullopt. The damaged cases are good heads that are cut
 * short or have one byte overwritten.
 */
#include "pictures/core/header_size.h"
#include "pictures/core/monitor_pictures.h"
#include "support/system_picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using support::Bytes;

// The ints are stored as bytes, so callers can pass shifted and masked values without casts.
Bytes bytes(std::initializer_list<int> values) { return Bytes(values.begin(), values.end()); }

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// Least significant byte first: 0x0280 gives 80 02 00 00.
Bytes le32(std::uint32_t v) { return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)}); }

// The head of a WebP file: RIFF, the first chunk's name and the start of its data.
Bytes webp(const char* chunk, const Bytes& data) {
    // The RIFF size counts everything after itself: "WEBP", the 8-byte chunk header and the data.
    // So the chunk name sits at offset 12, its size at 16 and its data from 20, which is where the
    // damaged cases poke bytes.
    Bytes b{'R', 'I', 'F', 'F'};
    append(b, le32(static_cast<std::uint32_t>(4 + 8 + data.size())));
    append(b, Bytes{'W', 'E', 'B', 'P'});
    append(b, Bytes(chunk, chunk + 4));
    append(b, le32(static_cast<std::uint32_t>(data.size())));
    append(b, data);
    return b;
}

// A lossy key frame of width x height (14 bits each, the scale bits above them).
Bytes vp8(int width, int height) {
    // The 3-byte frame tag, then the start code 9D 01 2A at data offsets 3 to 5, then 16-bit
    // little-endian sizes. The scale bits are set so that the reader must mask them off: 640 =
    // 0x280 becomes 0x80, 0x42.
    return bytes({0x50, 0x01, 0x00, 0x9D, 0x01, 0x2A, width & 0xFF, (width >> 8) | 0x40, height & 0xFF,
                  (height >> 8) | 0x80});
}

// A lossless stream: the signature, then width - 1 and height - 1 in 14 bits each.
Bytes vp8l(std::uint32_t width, std::uint32_t height) {
    Bytes b{0x2F};
    // Bit 28 is set as well, outside both sizes. A width of 16384 stores 16383, the largest value
    // 14 bits hold.
    append(b, le32((width - 1) | (height - 1) << 14 | 1u << 28));
    return b;
}

// Extended: flags, 3 reserved bytes, canvas width - 1 and height - 1 in 24 bits each.
Bytes vp8x(std::uint32_t width, std::uint32_t height) {
    Bytes b = bytes({0x10, 0, 0, 0});
    const Bytes w = le32(width - 1), h = le32(height - 1);
    // Only the low three bytes of each little-endian value are kept; 1 << 24 stores 0xFFFFFF, the
    // largest 24-bit size.
    b.insert(b.end(), w.begin(), w.begin() + 3);
    b.insert(b.end(), h.begin(), h.begin() + 3);
    return b;
}

// A big-endian TIFF head: one directory at offset 8 with the given entries
// (tag, type, value), each value in the entry's first bytes.
Bytes bigEndianTiff(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    // "MM" for big-endian, 42, then the first directory's offset, 8.
    Bytes b{'M', 'M', 0, 42, 0, 0, 0, 8};
    b.push_back(0);
    // The entry count takes two bytes with only the low one used, so at most 255 entries.
    b.push_back(static_cast<std::uint8_t>(entries.size()));
    for (const auto& [tag, type, value] : entries) {
        // Each entry is 12 bytes: tag, type, a count of 1, then the value field.
        append(b, bytes({int(tag >> 8), int(tag & 0xFF), 0, int(type), 0, 0, 0, 1}));
        // A SHORT is left-justified in the 4-byte field; other types fill all four bytes.
        if (type == 3) append(b, bytes({int(value >> 8 & 0xFF), int(value & 0xFF), 0, 0}));
        else append(b, bytes({int(value >> 24), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)}));
    }
    append(b, Bytes(4, 0));  // no next directory
    return b;
}

Bytes be32(std::uint32_t v) { return bytes({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}); }

// ISO base media boxes: size, type, contents; a full box has a version and flags first.
Bytes box(const char* type, const Bytes& body) {
    // A box's size includes its own 8-byte header.
    Bytes b = be32(static_cast<std::uint32_t>(8 + body.size()));
    append(b, Bytes(type, type + 4));
    append(b, body);
    return b;
}
Bytes fullBox(const char* type, int version, int flags, const Bytes& body) {
    // One version byte, then 24 bits of flags.
    Bytes b = bytes({version, flags >> 16 & 0xFF, flags >> 8 & 0xFF, flags & 0xFF});
    append(b, body);
    return box(type, b);
}
// A full box with the width, then the height, as 32-bit big-endian values; 20 bytes in all.
Bytes ispe(std::uint32_t width, std::uint32_t height) {
    Bytes b = be32(width);
    append(b, be32(height));
    return fullBox("ispe", 0, 0, b);
}

// An item of a HEIF and the properties (1-based indices into ipco) it has.
struct HeifItem {
    std::uint32_t id;
    std::vector<int> properties;
};

// The head of a HEIF: ftyp, then meta with the primary item, the properties
// and which items they belong to (ipma of the given version and flags).
Bytes heif(const std::vector<Bytes>& properties, const std::vector<HeifItem>& items, std::uint32_t primary = 1,
           int ipmaVersion = 0, int ipmaFlags = 0, const char* brand = "heic") {
    // Major brand, a zero minor version, then the brand once more as the only compatible one: 20
    // bytes with the header.
    Bytes ftyp(brand, brand + 4);
    append(ftyp, Bytes(4, 0));
    append(ftyp, Bytes(brand, brand + 4));  // its only compatible brand
    Bytes ipco;
    for (const Bytes& p : properties) append(ipco, p);
    Bytes ipma = be32(static_cast<std::uint32_t>(items.size()));
    for (const HeifItem& item : items) {
        // ipma version 0 stores item ids in 16 bits and later versions in 32, which is why item
        // 70000 needs version 1.
        if (ipmaVersion < 1) append(ipma, bytes({int(item.id >> 8), int(item.id & 0xFF)}));
        else append(ipma, be32(item.id));
        ipma.push_back(static_cast<std::uint8_t>(item.properties.size()));
        for (int index : item.properties) {
            // With flag bit 0 set, each association takes two bytes: the top bit marks it
            // essential and the rest is the index. Otherwise one byte holds the index alone.
            if (ipmaFlags & 1) append(ipma, bytes({0x80 | index >> 8, index & 0xFF}));  // essential
            else ipma.push_back(static_cast<std::uint8_t>(index));
        }
    }
    // meta holds pitm and iprp, and iprp holds ipco and ipma. A file is ftyp, meta, then an mdat
    // of 16 zero bytes (24 with its header).
    Bytes iprp = box("ipco", ipco);
    append(iprp, fullBox("ipma", ipmaVersion, ipmaFlags, ipma));
    Bytes meta = fullBox("pitm", 0, 0, bytes({int(primary >> 8), int(primary & 0xFF)}));
    append(meta, box("iprp", iprp));
    Bytes b = box("ftyp", ftyp);
    append(b, fullBox("meta", 0, 0, meta));
    append(b, box("mdat", Bytes(16, 0)));
    return b;
}
Bytes irot(int quarterTurns) { return box("irot", bytes({quarterTurns})); }
Bytes imir(int axis) { return box("imir", bytes({axis})); }

// A JPEG XR head: "II", 0xBC, version 1, one directory at offset 8 with the
// given entries (tag, type, value).
Bytes jpegXr(const std::vector<std::array<std::uint32_t, 3>>& entries, int version = 1) {
    Bytes b = bytes({'I', 'I', 0xBC, version, 8, 0, 0, 0});
    append(b, bytes({int(entries.size()), 0}));
    for (const auto& [tag, type, value] : entries) {
        append(b, bytes({int(tag & 0xFF), int(tag >> 8), int(type), 0, 1, 0, 0, 0}));
        append(b, le32(type == 3 ? value & 0xFFFF : value));
    }
    append(b, Bytes(4, 0));
    return b;
}

Bytes png(int width, int height) {
    support::PngFile file;
    file.width = width;
    file.height = height;
    file.rows.assign(static_cast<std::size_t>(width * height * 3), 0);
    return support::makePng(file);
}

Bytes gif(int width, int height) {
    support::GifFrame frame;
    frame.width = width;
    frame.height = height;
    frame.indices.assign(static_cast<std::size_t>(width * height), 0);
    return support::makeGif(width, height, Bytes(3, 0), {frame});
}

Bytes cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

TEST(HeaderSize, OfEachFormatTheSystemDecodes) {
    struct Case {
        const char* what;
        Bytes head;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    };
    using Size = std::pair<std::uint32_t, std::uint32_t>;
    // PNG's IHDR type is at offset 12 and its width at 16, and GIF's height is at 8 and 9. So a
    // cut at 20 or 9 leaves a size half read. The ftyp-only "heif" has no meta box to take a size
    // from.
    const Case cases[] = {
        {"png", png(7, 3), Size{7, 3}},
        {"gif", gif(5, 9), Size{5, 9}},
        {"little-endian tiff", support::makeTiff(6, 4, Bytes(6 * 4 * 3, 0)), Size{6, 4}},
        {"big-endian tiff, sizes as SHORT", bigEndianTiff({{256, 3, 300}, {257, 3, 200}}), Size{300, 200}},
        {"big-endian tiff, sizes as LONG", bigEndianTiff({{256, 4, 70000}, {257, 4, 90000}}), Size{70000, 90000}},
        {"tiff with other tags first", bigEndianTiff({{254, 4, 0}, {257, 3, 2}, {259, 3, 1}, {256, 3, 1}}), Size{1, 2}},
        {"lossy webp", webp("VP8 ", vp8(640, 480)), Size{640, 480}},
        {"lossless webp", webp("VP8L", vp8l(16384, 1)), Size{16384, 1}},
        {"extended webp", webp("VP8X", vp8x(1 << 24, 3000)), Size{1u << 24, 3000}},
        // What gives no size.
        {"png cut inside IHDR", cut(png(7, 3), 20), std::nullopt},
        {"png of width 0", [] { Bytes b = png(7, 3); b[16] = b[17] = b[18] = b[19] = 0; return b; }(), std::nullopt},
        {"png without IHDR first", [] { Bytes b = png(7, 3); b[12] = 'i'; return b; }(), std::nullopt},
        {"gif cut in its screen", cut(gif(5, 9), 9), std::nullopt},
        {"tiff without a height", bigEndianTiff({{256, 3, 300}}), std::nullopt},
        {"tiff size of another type", bigEndianTiff({{256, 5, 300}, {257, 3, 200}}), std::nullopt},
        {"tiff directory beyond the bytes", cut(bigEndianTiff({{256, 3, 300}, {257, 3, 200}}), 20), std::nullopt},
        {"tiff directory far away", [] { Bytes b = bigEndianTiff({}); b[4] = 0x7F; return b; }(), std::nullopt},
        {"webp key frame without its start code", [] { Bytes b = webp("VP8 ", vp8(64, 48)); b[23] = 0; return b; }(),
         std::nullopt},
        {"lossless webp without its signature", [] { Bytes b = webp("VP8L", vp8l(64, 48)); b[20] = 0; return b; }(),
         std::nullopt},
        {"webp cut in its sizes", cut(webp("VP8X", vp8x(64, 48)), 28), std::nullopt},
        {"webp of an unknown chunk", webp("ALPH", Bytes(10, 1)), std::nullopt},
        {"heif", bytes({0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}), std::nullopt},
        {"nothing", Bytes{}, std::nullopt},
    };
    // ASSERT_EQ returns from the whole test at the first case whose presence of a size is wrong,
    // so later cases go unchecked after that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<pictures::HeaderSize> size = pictures::systemPictureSize(c.head.data(), c.head.size());
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(Size(size->width, size->height), *c.size);
        }
    }
}

TEST(HeaderSize, OfJpegXrAndHeif) {
    using pictures::HeaderFormat;
    struct Case {
        const char* what;
        Bytes head;
        std::optional<std::array<std::uint32_t, 3>> found;  // width, height, orientation
        // Defaults to HEIF, so only the JPEG XR cases name their format.
        HeaderFormat format = HeaderFormat::Heif;
    };
    using Found = std::array<std::uint32_t, 3>;
    const Bytes plain = heif({ispe(4032, 3024)}, {{1, {1}}});
    // An ftyp without compatible brands, then a free box whose size field of 1 means a 64-bit size
    // follows: 20 bytes, the 16 of the header and 4 of data.
    Bytes afterLargeBox = box("ftyp", Bytes{'h', 'e', 'i', 'c', 0, 0, 0, 0});
    append(afterLargeBox, bytes({0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0}));
    // plain's ftyp is 20 bytes, so from offset 20 come its meta and mdat.
    append(afterLargeBox, Bytes(plain.begin() + 20, plain.end()));  // plain's meta and mdat
    // A HEIF's irot and imir map onto the TIFF orientation numbers. Turns of 1, 2 and 3 give 8, 3
    // and 6; mirrors about axis 0 and 1 give 2 and 4. Which of turn and mirror comes first in the
    // item's list decides between 7 and 5.
    const Case cases[] = {
        {"jpeg xr, sizes as LONG and SHORT", jpegXr({{0xBC80, 4, 70000}, {0xBC81, 3, 300}}), Found{70000, 300, 1},
         HeaderFormat::JpegXr},
        {"jpeg xr turned", jpegXr({{0x0112, 3, 6}, {0xBC80, 3, 30}, {0xBC81, 3, 20}}), Found{30, 20, 6},
         HeaderFormat::JpegXr},
        {"jpeg xr without a height", jpegXr({{0xBC80, 3, 30}}), std::nullopt},
        {"jpeg xr with TIFF's size tags", jpegXr({{256, 3, 30}, {257, 3, 20}}), std::nullopt},
        {"jpeg xr of an unknown version", jpegXr({{0xBC80, 3, 30}, {0xBC81, 3, 20}}, 2), std::nullopt},
        {"heif", plain, Found{4032, 3024, 1}},
        // Quarter turns anticlockwise; a mirror about a vertical, then a horizontal axis.
        {"heif turned once", heif({ispe(40, 30), irot(1)}, {{1, {1, 2}}}), Found{40, 30, 8}},
        {"heif turned twice", heif({ispe(40, 30), irot(2)}, {{1, {1, 2}}}), Found{40, 30, 3}},
        {"heif turned three times", heif({irot(3), ispe(40, 30)}, {{1, {2, 1}}}), Found{40, 30, 6}},
        {"heif mirrored left to right", heif({ispe(40, 30), imir(0)}, {{1, {1, 2}}}), Found{40, 30, 2}},
        {"heif mirrored top to bottom", heif({ispe(40, 30), imir(1)}, {{1, {1, 2}}}), Found{40, 30, 4}},
        {"heif turned, then mirrored", heif({ispe(40, 30), irot(1), imir(0)}, {{1, {1, 2, 3}}}), Found{40, 30, 7}},
        {"heif mirrored, then turned", heif({ispe(40, 30), irot(1), imir(0)}, {{1, {1, 3, 2}}}), Found{40, 30, 5}},
        {"heif: the primary item's properties, not another's",
         heif({ispe(160, 120), irot(1), ispe(40, 30)}, {{2, {1, 2}}, {7, {3}}}, 7), Found{40, 30, 1}},
        {"heif with wide indices and long item numbers",
         heif({ispe(160, 120), ispe(40, 30), irot(3)}, {{70000, {1}}, {1, {2, 3}}}, 1, 1, 1), Found{40, 30, 6}},
        {"heif with wide indices", heif({ispe(160, 120), ispe(40, 30), irot(3)}, {{1, {2, 3}}}, 1, 0, 1),
         Found{40, 30, 6}},
        {"heif after a box of a 64-bit size", afterLargeBox, Found{4032, 3024, 1}},
        {"heif of the general brand", heif({ispe(5, 7)}, {{1, {1}}}, 1, 0, 0, "mif1"), Found{5, 7, 1}},
        {"an MP4, not a heif", heif({ispe(5, 7)}, {{1, {1}}}, 1, 0, 0, "isom"), std::nullopt},
        {"heif whose primary item has no size", heif({irot(1)}, {{1, {1}}}), std::nullopt},
        {"heif of width 0", heif({ispe(0, 30)}, {{1, {1}}}), std::nullopt},
        {"heif whose size box is short", heif({fullBox("ispe", 0, 0, be32(40))}, {{1, {1}}}), std::nullopt},
        {"heif whose primary item is not listed", heif({ispe(40, 30)}, {{2, {1}}}), std::nullopt},
        {"heif with an index past its properties", heif({ispe(40, 30)}, {{1, {3}}}), std::nullopt},
        {"heif cut inside its meta box", cut(plain, plain.size() - 40), std::nullopt},
        {"heif whose properties claim more than their meta box",
         [&] {
             // plain's iprp box is 56 bytes, so the low byte of its size before the type goes from
             // 56 to 156, beyond what meta holds.
             Bytes b = plain;
             const std::size_t at = std::search(b.begin(), b.end(), "iprp", "iprp" + 4) - b.begin();
             b[at - 1] = static_cast<std::uint8_t>(b[at - 1] + 100);
             return b;
         }(),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<pictures::HeaderSize> size = pictures::systemPictureSize(c.head.data(), c.head.size());
        // As above, a mismatch here ends the test at that case.
        ASSERT_EQ(size.has_value(), c.found.has_value());
        if (size) {
            EXPECT_EQ((Found{size->width, size->height, std::uint32_t(size->orientation)}), *c.found);
            EXPECT_EQ(size->format, c.format);
        }
    }
}

TEST(HeaderSize, ReadsATiffsOrientation) {
    auto orientation = [](const Bytes& head) {
        const auto size = pictures::systemPictureSize(head.data(), head.size());
        // Gives -1 when no size is read, so a missing size cannot pass for a real orientation.
        return size ? size->orientation : -1;
    };
    EXPECT_EQ(orientation(bigEndianTiff({{256, 3, 300}, {257, 3, 200}, {274, 3, 6}})), 6);
    EXPECT_EQ(orientation(bigEndianTiff({{274, 3, 8}, {256, 3, 300}, {257, 3, 200}})), 8);
    EXPECT_EQ(orientation(bigEndianTiff({{256, 3, 300}, {257, 3, 200}})), 1) << "none said";
    // Values outside 1 to 8, or of a type other than SHORT, read as 1.
    EXPECT_EQ(orientation(bigEndianTiff({{256, 3, 300}, {257, 3, 200}, {274, 3, 9}})), 1) << "no such turn";
    EXPECT_EQ(orientation(bigEndianTiff({{256, 3, 300}, {257, 3, 200}, {274, 4, 6}})), 1) << "not a SHORT";
    const Bytes little = support::makeTiff(6, 4, Bytes(6 * 4 * 3, 0));
    EXPECT_EQ(orientation(little), 1);
    EXPECT_EQ(pictures::systemPictureSize(little.data(), little.size())->format, pictures::HeaderFormat::Tiff);
}

TEST(HeaderSize, GivesTheOrientationOfTheSystemsPictures) {
    using pictures::Orientation;
    // Takes the file name as well as the head, so the extension can decide which reader is tried.
    auto of = [](const std::string& name, const Bytes& head) {
        return pictures::pictureOrientation(name, head.data(), head.size());
    };
    // A square counts as landscape.
    EXPECT_EQ(of("tall.png", png(3, 7)), Orientation::Portrait);
    EXPECT_EQ(of("wide.GIF", gif(9, 5)), Orientation::Landscape);
    EXPECT_EQ(of("square.webp", webp("VP8 ", vp8(50, 50))), Orientation::Landscape);
    EXPECT_EQ(of("tall.tiff", support::makeTiff(2, 4, Bytes(2 * 4 * 3, 0))), Orientation::Portrait);
    // Tagged to turn: counted as seen.
    EXPECT_EQ(of("turned.tif", bigEndianTiff({{256, 3, 300}, {257, 3, 200}, {274, 3, 6}})), Orientation::Portrait);
    EXPECT_EQ(of("upside-down.tif", bigEndianTiff({{256, 3, 300}, {257, 3, 200}, {274, 3, 3}})),
              Orientation::Landscape);
    EXPECT_EQ(of("turned.jxr", jpegXr({{0x0112, 3, 8}, {0xBC80, 3, 30}, {0xBC81, 3, 20}})), Orientation::Portrait);
    // irot 3 is orientation 6, so 4032 x 3024 is shown standing.
    EXPECT_EQ(of("photo.heic", heif({ispe(4032, 3024), irot(3)}, {{1, {1, 2}}})), Orientation::Portrait);
    EXPECT_EQ(of("photo.heic", heif({ispe(4032, 3024)}, {{1, {1}}})), Orientation::Landscape);
    EXPECT_EQ(of("named.png", gif(3, 7)), Orientation::Portrait) << "read by what the file holds, as the codecs do";
    EXPECT_EQ(of("cut.heic", bytes({0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'})), Orientation::Unknown);
    // A .jpg name sends the head to the JPEG reader, which finds nothing in a PNG.
    EXPECT_EQ(of("tall.jpg", png(3, 7)), Orientation::Unknown) << "a .jpg is still read as JPEG";
}

}  // namespace
