#include "pictures/core/header_size.h"
#include "pictures/core/monitor_pictures.h"
#include "support/system_picture_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using support::Bytes;

Bytes bytes(std::initializer_list<int> values) { return Bytes(values.begin(), values.end()); }

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

Bytes le32(std::uint32_t v) { return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)}); }

// The head of a WebP file: RIFF, the first chunk's name and the start of its data.
Bytes webp(const char* chunk, const Bytes& data) {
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
    return bytes({0x50, 0x01, 0x00, 0x9D, 0x01, 0x2A, width & 0xFF, (width >> 8) | 0x40, height & 0xFF,
                  (height >> 8) | 0x80});
}

// A lossless stream: the signature, then width - 1 and height - 1 in 14 bits each.
Bytes vp8l(std::uint32_t width, std::uint32_t height) {
    Bytes b{0x2F};
    append(b, le32((width - 1) | (height - 1) << 14 | 1u << 28));
    return b;
}

// Extended: flags, 3 reserved bytes, canvas width - 1 and height - 1 in 24 bits each.
Bytes vp8x(std::uint32_t width, std::uint32_t height) {
    Bytes b = bytes({0x10, 0, 0, 0});
    const Bytes w = le32(width - 1), h = le32(height - 1);
    b.insert(b.end(), w.begin(), w.begin() + 3);
    b.insert(b.end(), h.begin(), h.begin() + 3);
    return b;
}

// A big-endian TIFF head: one directory at offset 8 with the given entries
// (tag, type, value), each value in the entry's first bytes.
Bytes bigEndianTiff(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    Bytes b{'M', 'M', 0, 42, 0, 0, 0, 8};
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(entries.size()));
    for (const auto& [tag, type, value] : entries) {
        append(b, bytes({int(tag >> 8), int(tag & 0xFF), 0, int(type), 0, 0, 0, 1}));
        if (type == 3) append(b, bytes({int(value >> 8 & 0xFF), int(value & 0xFF), 0, 0}));
        else append(b, bytes({int(value >> 24), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)}));
    }
    append(b, Bytes(4, 0));  // no next directory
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<pictures::HeaderSize> size = pictures::systemPictureSize(c.head.data(), c.head.size());
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(Size(size->width, size->height), *c.size);
        }
    }
}

TEST(HeaderSize, GivesTheOrientationOfTheSystemsPictures) {
    using pictures::Orientation;
    auto of = [](const std::string& name, const Bytes& head) {
        return pictures::pictureOrientation(name, head.data(), head.size());
    };
    EXPECT_EQ(of("tall.png", png(3, 7)), Orientation::Portrait);
    EXPECT_EQ(of("wide.GIF", gif(9, 5)), Orientation::Landscape);
    EXPECT_EQ(of("square.webp", webp("VP8 ", vp8(50, 50))), Orientation::Landscape);
    EXPECT_EQ(of("tall.tiff", support::makeTiff(2, 4, Bytes(2 * 4 * 3, 0))), Orientation::Portrait);
    EXPECT_EQ(of("named.png", gif(3, 7)), Orientation::Portrait) << "read by what the file holds, as the codecs do";
    EXPECT_EQ(of("photo.heic", bytes({0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'})), Orientation::Unknown);
    EXPECT_EQ(of("tall.jpg", png(3, 7)), Orientation::Unknown) << "a .jpg is still read as JPEG";
}

}  // namespace
