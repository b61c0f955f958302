// Bitmap file checks, fitting pictures into the preview box, size text.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/core/bmp_reader.h"
#include "pictures/core/fit.h"
#include "pictures/core/size_text.h"
#include "support/picture_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using support::BmpFile;

// Little-endian 32-bit read with checked indexing. The top byte is widened to 32 bits before the
// shift by 24.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (std::uint32_t{b.at(at + 3)} << 24);
}

// Entry i, byte j holds i * 3 + j, so entry 10 of a 3-byte palette is 30, 31, 32.
Bytes palette(int entries, int bytesPerEntry) {
    Bytes p;
    for (int i = 0; i < entries; ++i)
        for (int j = 0; j < bytesPerEntry; ++j) p.push_back(static_cast<std::uint8_t>(i * 3 + j));
    return p;
}

// Byte i is (i * 7 + 1) mod 256, so a copy taken from the wrong offset shows up.
Bytes counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return b;
}

// Default BmpFile, 3 x 2 at 24 bits, with two rows of 12 bytes.
BmpFile rgb24() {
    BmpFile f;
    f.bits = counting(2 * 12);  // 3 pixels = 9 bytes, stride 12
    return f;
}

// A colour count of 0 means the full 256-entry table, so the 256 case writes 0 and shorter tables
// give their count. Each row of 3 one-byte pixels pads to 4.
BmpFile indexed8(int entries) {
    BmpFile f;
    f.bpp = 8;
    f.coloursUsed = entries == 256 ? 0 : static_cast<std::uint32_t>(entries);
    f.afterHeader = palette(entries, 4);
    f.bits = counting(2 * 4);
    return f;
}

BmpFile rle8() {
    BmpFile f;
    f.bpp = 8;
    f.compression = 1;
    f.afterHeader = palette(256, 4);
    // Run of 3 x colour 5, end of line, absolute run of 3, end of bitmap.
    f.bits = {3, 5, 0, 0, 0, 3, 9, 8, 7, 0, 0, 1};
    return f;
}

BmpFile rle4() {
    BmpFile f;
    f.bpp = 4;
    f.compression = 2;
    f.afterHeader = palette(16, 4);
    // Absolute run of 3 pixels (2 bytes), end of line, delta (1, 0), end of bitmap.
    f.bits = {0, 3, 0x12, 0x30, 0, 0, 0, 2, 1, 0, 0, 1};
    return f;
}

// Takes the file by value, so a case can change a copy of a base file in one expression.
template <typename Edit>
BmpFile edited(BmpFile f, Edit edit) {
    edit(f);
    return f;
}

struct ValidCase {
    const char* name;
    BmpFile file;
    int width, height;
    std::size_t infoSize;  // header + masks + palette returned
    std::size_t bitsSize;
};

// gtest prints a parameter through this, so a failing case shows its name and not its bytes.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

class ValidBitmaps : public ::testing::TestWithParam<ValidCase> {};

// Without a box, the returned bitmap has the picture's own size. Only the header part, info, may
// differ from the file.
TEST_P(ValidBitmaps, AreReturnedAsGdiTakesThem) {
    const ValidCase& c = GetParam();
    const Bytes file = c.file.bytes();
    const pictures::PreviewImage p = pictures::loadBmpPreview(file.data(), file.size());
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.dibWidth, c.width);
    EXPECT_EQ(p.dibHeight, c.height);
    ASSERT_EQ(p.info.size(), c.infoSize);
    ASSERT_EQ(p.bits.size(), c.bitsSize);
    // The pixels are the file's, from the bits offset on.
    const std::size_t offBits = get32(file, 10);
    EXPECT_EQ(p.bits, Bytes(file.begin() + static_cast<long>(offBits),
                            file.begin() + static_cast<long>(offBits + c.bitsSize)));
    EXPECT_GE(get32(p.info, 0), 40u);  // always an info header, never a core one
}

// infoSize is 40 plus what follows the header. A 256-entry table of 4-byte entries adds 1024 and a
// 2-entry table adds 8. Sixteen RLE4 entries add 64, and three bitfield masks add 12. A 124-byte
// header needs no table. A 24-bit file's hint table is dropped, and core triples become 4-byte
// entries.
INSTANTIATE_TEST_SUITE_P(
    Bmp, ValidBitmaps,
    ::testing::Values(
        ValidCase{"rgb24", rgb24(), 3, 2, 40, 24},
        ValidCase{"indexed8", indexed8(256), 3, 2, 40 + 1024, 8},
        ValidCase{"indexed8_short_palette", indexed8(2), 3, 2, 40 + 8, 8},
        ValidCase{"top_down", edited(rgb24(), [](BmpFile& f) { f.height = -2; }), 3, 2, 40, 24},
        ValidCase{"rle8", rle8(), 3, 2, 40 + 1024, 12},
        ValidCase{"rle4", rle4(), 3, 2, 40 + 64, 12},
        // Data bounded by the size field: the first run only (no end record).
        ValidCase{"rle8_size_given", edited(rle8(), [](BmpFile& f) { f.sizeImage = 4; }), 3, 2, 40 + 1024, 4},
        ValidCase{"one_bit_9_wide", edited(indexed8(2), [](BmpFile& f) {
                      f.bpp = 1;
                      // Nine pixels at 1 bit fill 2 bytes, padded to one 4-byte row.
                      f.width = 9;
                      f.bits = counting(2 * 4);
                  }), 9, 2, 40 + 8, 8},
        ValidCase{"bitfields16", edited(BmpFile{}, [](BmpFile& f) {
                      f.bpp = 16;
                      f.compression = 3;
                      // Three 4-byte colour masks follow the header, which gives the 12 in 40 +
                      // 12.
                      f.afterHeader = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
                      f.bits = counting(2 * 8);
                  }), 3, 2, 40 + 12, 16},
        ValidCase{"v5_rgb32", edited(BmpFile{}, [](BmpFile& f) {
                      f.headerSize = 124;
                      // With a 124-byte header and no table, info is the header alone.
                      f.bpp = 32;
                      f.bits = counting(2 * 12);
                  }), 3, 2, 124, 24},
        ValidCase{"rgb24_with_colour_hint", edited(rgb24(), [](BmpFile& f) {
                      f.coloursUsed = 2;
                      f.afterHeader = palette(2, 4);
                  }), 3, 2, 40, 24},
        ValidCase{"core24", edited(rgb24(), [](BmpFile& f) { f.headerSize = 12; }), 3, 2, 40, 24},
        ValidCase{"core8", edited(indexed8(256), [](BmpFile& f) {
                      f.headerSize = 12;
                      f.afterHeader = palette(256, 3);
                  }), 3, 2, 40 + 1024, 8}),
    [](const ::testing::TestParamInfo<ValidCase>& info) { return std::string(info.param.name); });

TEST(LoadBmpPreview, AdjustsTheHeaderForGdi) {
    // A core header becomes an info header; its RGB triples become quads.
    {
        const Bytes file = edited(indexed8(256), [](BmpFile& f) {
                               f.headerSize = 12;
                               f.afterHeader = palette(256, 3);
                           }).bytes();
        const pictures::PreviewImage p = pictures::loadBmpPreview(file.data(), file.size());
        EXPECT_EQ(get32(p.info, 0), 40u);
        // Width sits at offset 4 and height at 8, as in the 3 x 2 file.
        EXPECT_EQ(get32(p.info, 4), 3u);
        EXPECT_EQ(get32(p.info, 8), 2u);
        EXPECT_EQ(get32(p.info, 12), 1u | (8u << 16));  // planes, bit count
        const std::size_t e = 40 + 4 * 10;               // entry 10
        // Core entry 10 held 30, 31, 32 from palette(); its 4-byte form adds a zero fourth byte.
        EXPECT_EQ((Bytes{p.info[e], p.info[e + 1], p.info[e + 2], p.info[e + 3]}), (Bytes{30, 31, 32, 0}));
    }
    // Top-down stays top-down.
    {
        const Bytes file = edited(rgb24(), [](BmpFile& f) { f.height = -2; }).bytes();
        // Read as unsigned, -2 shows the height kept its negative sign.
        EXPECT_EQ(get32(pictures::loadBmpPreview(file.data(), file.size()).info, 8), static_cast<std::uint32_t>(-2));
    }
    // RLE data is bounded by the image size GDI is given.
    {
        const Bytes file = rle8().bytes();
        // Offset 20 holds the image size. For RLE it is the 12 bytes of encoded data.
        EXPECT_EQ(get32(pictures::loadBmpPreview(file.data(), file.size()).info, 20), 12u);
    }
    // A 24-bit file's colour hint table is not passed on, nor announced.
    {
        const Bytes file = edited(rgb24(), [](BmpFile& f) {
                               f.coloursUsed = 2;
                               f.afterHeader = palette(2, 4);
                           }).bytes();
        // Offset 32 holds the colour count, cleared because the hint table is not passed on.
        EXPECT_EQ(get32(pictures::loadBmpPreview(file.data(), file.size()).info, 32), 0u);
    }
    // An embedded colour profile would lie outside the returned header.
    {
        Bytes file = edited(BmpFile{}, [](BmpFile& f) {
                         f.headerSize = 124;
                         f.bpp = 32;
                         f.bits = counting(2 * 12);
                     }).bytes();
        const std::uint8_t embedded[4] = {'D', 'E', 'B', 'M'};  // 'MBED', little-endian
        // Offset 14 + 56 is the colour-space field of the 124-byte header, after the 14-byte file
        // header.
        std::copy(embedded, embedded + 4, file.begin() + 14 + 56);
        file[14 + 112] = 200;  // profile offset
        file[14 + 116] = 100;  // profile size
        const pictures::PreviewImage p = pictures::loadBmpPreview(file.data(), file.size());
        // The colour space becomes sRGB, and the profile offset and size are cleared.
        EXPECT_EQ(get32(p.info, 56), 0x73524742u);  // 'sRGB'
        EXPECT_EQ(get32(p.info, 112), 0u);
        EXPECT_EQ(get32(p.info, 116), 0u);
    }
}

struct InvalidCase {
    const char* name;
    BmpFile file;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class InvalidBitmaps : public ::testing::TestWithParam<InvalidCase> {};

// Every refusal must come as BitmapInvalid with this message. Any other exception escapes and
// fails the case.
TEST_P(InvalidBitmaps, AreRefused) {
    const Bytes file = GetParam().file.bytes();
    try {
        pictures::loadBmpPreview(file.data(), file.size());
        FAIL() << "accepted";
    } catch (const pictures::BitmapInvalid& e) {
        EXPECT_EQ(std::string(e.what()), "Bitmap image is not valid");
    }
}

// cut drops that many bytes from the file's end. 24 + 20 removes the pixels and 20 header bytes,
// and 8 + 600 reaches into the palette. An offset of 54 + 4 leaves the 24 pixel bytes running 4
// past the end. 54 + 512 lands inside the 1024-byte table. The rle8 data is run (0-1), end of line
// (2-3), absolute header (4-5), 3 bytes padded to 4 (6-9) and end (10-11). A size of 8 or a cut to
// 7 ends inside the absolute run. A cut to 9 ends inside the rle4 delta (6-9).
INSTANTIATE_TEST_SUITE_P(
    Bmp, InvalidBitmaps,
    ::testing::Values(
        InvalidCase{"truncated_bits", edited(rgb24(), [](BmpFile& f) { f.cut = 1; })},
        InvalidCase{"truncated_header", edited(rgb24(), [](BmpFile& f) { f.cut = 24 + 20; })},
        InvalidCase{"truncated_palette", edited(indexed8(256), [](BmpFile& f) { f.cut = 8 + 600; })},
        InvalidCase{"wrong_magic", edited(rgb24(), [](BmpFile& f) { f.magic[1] = 'A'; })},
        InvalidCase{"zero_width", edited(rgb24(), [](BmpFile& f) { f.width = 0; })},
        InvalidCase{"negative_width", edited(rgb24(), [](BmpFile& f) { f.width = -3; })},
        InvalidCase{"zero_height", edited(rgb24(), [](BmpFile& f) { f.height = 0; })},
        InvalidCase{"huge_width", edited(rgb24(), [](BmpFile& f) { f.width = 70000; })},
        InvalidCase{"core_zero_height", edited(rgb24(), [](BmpFile& f) {
                        f.headerSize = 12;
                        f.height = 0;
                    })},
        InvalidCase{"bits_past_end", edited(rgb24(), [](BmpFile& f) { f.offBits = 54 + 4; })},
        InvalidCase{"offset_past_end", edited(rgb24(), [](BmpFile& f) { f.offBits = 1000; })},
        InvalidCase{"offset_inside_palette", edited(indexed8(256), [](BmpFile& f) { f.offBits = 54 + 512; })},
        InvalidCase{"two_planes", edited(rgb24(), [](BmpFile& f) { f.planes = 2; })},
        InvalidCase{"bit_count_7", edited(rgb24(), [](BmpFile& f) { f.bpp = 7; })},
        InvalidCase{"core_16_bit", edited(rgb24(), [](BmpFile& f) {
                        f.headerSize = 12;
                        f.bpp = 16;
                    })},
        InvalidCase{"rle4_on_8_bit", edited(rle8(), [](BmpFile& f) { f.compression = 2; })},
        InvalidCase{"bitfields_on_24_bit", edited(rgb24(), [](BmpFile& f) { f.compression = 3; })},
        InvalidCase{"jpeg_compression", edited(rgb24(), [](BmpFile& f) { f.compression = 4; })},
        InvalidCase{"header_size_64", edited(rgb24(), [](BmpFile& f) { f.headerSize = 64; })},
        InvalidCase{"too_many_colours", edited(indexed8(256), [](BmpFile& f) { f.coloursUsed = 257; })},
        InvalidCase{"bitfields_masks_missing", edited(BmpFile{}, [](BmpFile& f) {
                        f.bpp = 32;
                        f.compression = 3;
                        f.bits = counting(4);
                        // Pixels start right after the 40-byte header, leaving no room for the
                        // masks compression 3 needs.
                        f.offBits = 54;
                    })},
        InvalidCase{"rle_top_down", edited(rle8(), [](BmpFile& f) { f.height = -2; })},
        InvalidCase{"rle_cut_in_absolute_run", edited(rle8(), [](BmpFile& f) { f.bits.resize(7); })},
        InvalidCase{"rle_size_cuts_a_run", edited(rle8(), [](BmpFile& f) { f.sizeImage = 8; })},
        InvalidCase{"rle_cut_in_delta", edited(rle4(), [](BmpFile& f) { f.bits.resize(9); })},
        InvalidCase{"rle_size_past_end", edited(rle8(), [](BmpFile& f) { f.sizeImage = 13; })},
        InvalidCase{"rle_no_data", edited(rle8(), [](BmpFile& f) { f.bits.clear(); })},
        InvalidCase{"rle_expands_too_far", edited(rle8(), [](BmpFile& f) {
                        f.width = 60000;
                        f.height = 60000;
                    })}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

// A file in memory that counts the bytes read from it.
class CountingSource : public pictures::MemorySource {
public:
    using MemorySource::MemorySource;
    // Counts the bytes actually returned, not the bytes asked for, so a short read at the end is
    // counted right.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t got = MemorySource::read(buffer, count);
        bytesRead += got;
        return got;
    }
    std::uint64_t bytesRead = 0;
};

// Pixel x of a row of a bitmap of that many bits per pixel.
std::uint32_t pixelOf(const std::uint8_t* row, std::uint32_t x, unsigned bpp) {
    // At 8 bits and up, a pixel's bits are read lowest first from little-endian bytes. Below 8,
    // the first pixel sits in a byte's high bits, and each pixel's bits run down from its own high
    // end. At 4 bits, pixel 1 is the low nibble of byte 0: b = 0 gives at = 7, which is bit 0.
    const std::uint64_t bit = std::uint64_t{x} * bpp;
    std::uint32_t v = 0;
    for (unsigned b = 0; b < bpp; ++b) {
        const std::uint64_t at = bpp >= 8 ? bit + b : bit + (bpp - 1 - b);
        const unsigned byteBit = bpp >= 8 ? static_cast<unsigned>(at % 8) : 7 - static_cast<unsigned>(at % 8);
        const std::uint32_t set = (row[at / 8] >> byteBit) & 1u;
        v |= set << b;
    }
    return v;
}

// The stream overload gets a 200 x 150 box. The header and pixels must describe only the reduced
// bitmap, and the test checks that the rows left out were not read.
TEST(LoadBmpPreview, ScalesRowsIntoTheBoxAsTheyAreRead) {
    // 403 x 301 is shown 200 x 148; each shown pixel is the picture's pixel at
    // the middle of the part it stands for, whatever the format and row order.
    constexpr int kW = 403, kH = 301, kShownW = 200, kShownH = 148;
    // An arbitrary pattern per pixel, cut to bpp bits so it fits the pixel.
    auto value = [](std::uint32_t x, std::uint32_t y, unsigned bpp) {
        const std::uint32_t v = x * 7 + y * 131 + x * y;
        return bpp >= 32 ? v : v & ((1u << bpp) - 1);
    };
    // The source index at the centre of shown pixel i's share, worked out in 64 bits. For i = 0 of
    // 200 over 403: 403 / 400 = 1. For i = 199: 399 * 403 / 400 = 401.
    auto middle = [](std::uint32_t i, std::uint32_t count, std::uint32_t total) {
        return static_cast<std::uint32_t>((2 * std::uint64_t{i} + 1) * total / (2 * std::uint64_t{count}));
    };
    struct Case {
        unsigned bpp;
        std::uint32_t compression;
        bool topDown;
    };
    // The 16-bit case uses compression 3 with masks, and the indexed depths get full tables.
    const Case cases[] = {{24, 0, false}, {24, 0, true}, {8, 0, false}, {4, 0, true},
                          {1, 0, false},  {16, 3, false}, {32, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpp) + (c.topDown ? " top-down" : " bottom-up"));
        BmpFile f;
        f.width = kW;
        f.height = c.topDown ? -kH : kH;
        f.bpp = c.bpp;
        f.compression = c.compression;
        if (c.bpp <= 8) f.afterHeader = palette(1 << c.bpp, 4);
        if (c.compression == 3) f.afterHeader = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
        // Rows round up to whole 32-bit words. At 24 bits, 403 pixels take 1209 bytes, padded to
        // 1212.
        const std::size_t stride = (std::size_t{kW} * c.bpp + 31) / 32 * 4;
        f.bits.assign(stride * kH, 0);
        for (std::uint32_t y = 0; y < kH; ++y) {
            // A bottom-up file stores picture row y at row kH - 1 - y.
            std::uint8_t* row = f.bits.data() + (c.topDown ? y : kH - 1 - y) * stride;
            for (std::uint32_t x = 0; x < kW; ++x) {
                const std::uint32_t v = value(x, y, c.bpp);
                for (unsigned b = 0; b < c.bpp; ++b) {
                    if (!((v >> b) & 1u)) continue;
                    // Sets bits in the same layout pixelOf reads, so both sides agree at every
                    // depth.
                    const std::uint64_t at = std::uint64_t{x} * c.bpp + (c.bpp >= 8 ? b : c.bpp - 1 - b);
                    row[at / 8] |= static_cast<std::uint8_t>(1u << (c.bpp >= 8 ? at % 8 : 7 - at % 8));
                }
            }
        }
        const Bytes file = f.bytes();
        CountingSource source(file.data(), file.size());
        const pictures::PreviewImage p = pictures::loadBmpPreview(source, 200, 150);
        EXPECT_EQ(p.width, kW);
        EXPECT_EQ(p.height, kH);
        ASSERT_EQ(p.dibWidth, kShownW);
        ASSERT_EQ(p.dibHeight, kShownH);
        EXPECT_EQ(get32(p.info, 4), std::uint32_t{kShownW});
        // The reduced bitmap keeps the file's row order through the sign of its height.
        EXPECT_EQ(get32(p.info, 8), c.topDown ? static_cast<std::uint32_t>(-kShownH) : std::uint32_t{kShownH});
        const std::size_t shownStride = (std::size_t{kShownW} * c.bpp + 31) / 32 * 4;
        ASSERT_EQ(p.bits.size(), shownStride * kShownH);  // only the shown picture is kept
        // The image-size field matches the reduced pixels kept.
        EXPECT_EQ(get32(p.info, 20), p.bits.size());
        // The info keeps the palette or the masks.
        EXPECT_EQ(Bytes(p.info.begin() + 40, p.info.end()), f.afterHeader);
        // Wrong pixels are counted rather than reported one by one, which keeps a failure to a
        // single line.
        int wrong = 0;
        for (std::uint32_t r = 0; r < kShownH; ++r) {
            const std::uint8_t* row = p.bits.data() + (c.topDown ? r : kShownH - 1 - r) * shownStride;
            for (std::uint32_t i = 0; i < kShownW; ++i)
                if (pixelOf(row, i, c.bpp) != value(middle(i, kShownW, kW), middle(r, kShownH, kH), c.bpp)) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // Rows that no shown row takes are passed over unread.
        EXPECT_LT(source.bytesRead, file.size() * 2 / 3);
    }
    // A picture within the box comes whole, as from memory.
    const Bytes small = rgb24().bytes();
    pictures::MemorySource source(small.data(), small.size());
    const pictures::PreviewImage p = pictures::loadBmpPreview(source, 200, 150);
    EXPECT_EQ(p.bits, pictures::loadBmpPreview(small.data(), small.size()).bits);
    EXPECT_EQ(p.info, pictures::loadBmpPreview(small.data(), small.size()).info);
}

TEST(LoadBmpPreview, RefusesTinyBuffers) {
    const std::uint8_t bm[] = {'B', 'M', 0, 0};
    // A null buffer and one holding little more than the signature are refused, without reading
    // past them.
    EXPECT_THROW(pictures::loadBmpPreview(nullptr, 0), pictures::BitmapInvalid);
    EXPECT_THROW(pictures::loadBmpPreview(bm, sizeof bm), pictures::BitmapInvalid);
}

// ---------------------------------------------------------------------------

TEST(FitPreview, PlacesPicturesInTheBox) {
    // The box seems to be 200 x 150 at 283, 9, since 0 x 0 is centred at 383, 84. Pictures are
    // scaled down to fit and centred, and stretch is set only when scaling is needed. Example: 100
    // x 80 stays at its size at 283 + 50, 9 + 35 = 333, 44.
    struct Case {
        int w, h;
        pictures::Fit fit;  // left, top, width, height, stretch
    };
    const Case cases[] = {
        {1024, 768, {283, 9, 200, 150, true}},  {1280, 1024, {289, 9, 187, 150, true}},
        {1920, 1080, {283, 28, 200, 112, true}}, {1280, 800, {283, 22, 200, 124, true}},
        {600, 800, {327, 9, 112, 150, true}},    {160, 300, {343, 9, 80, 150, true}},
        {200, 151, {283, 9, 200, 150, true}},    {100, 80, {333, 44, 100, 80, false}},
        {200, 150, {283, 9, 200, 150, false}},   {201, 1, {283, 84, 200, 0, true}},
        {2, 300, {382, 9, 1, 150, true}},
        // No width: a zero-wide column of full height, centred.
        {0, 300, {383, 9, 0, 150, true}},        {0, 0, {383, 84, 0, 0, false}},
        // Large sizes: the ratio is worked out in 64 bits.
        {2000000000, 1500000000, {283, 9, 200, 150, true}},
    };
    for (const Case& c : cases) {
        const pictures::Fit f = pictures::fitPreview(c.w, c.h);
        // Comparing as vectors of int turns stretch into 0 or 1 and shows all five fields on
        // failure.
        EXPECT_EQ(std::vector<int>({f.left, f.top, f.width, f.height, f.stretch}),
                  std::vector<int>({c.fit.left, c.fit.top, c.fit.width, c.fit.height, c.fit.stretch}))
            << c.w << "x" << c.h;
    }
}

// Bytes are divided by 1000 and printed with the given decimal separator, as in %.15g form.
// Trailing zeros are dropped: 1000 gives "1". 1234567891234567890 is 1234567891234567.89 KB, 16
// integer digits, so it is rounded to 15 digits and written with an exponent.
TEST(FormatSizeKb, WritesKilobytesInGeneralForm) {
    struct Case {
        std::uint64_t bytes;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {1500, ".", "1.5"},           {1500, ",", "1,5"},
        {1000, ".", "1"},             {999, ".", "0.999"},
        {0, ".", "0"},                {1, ",", "0,001"},
        {123456789, ".", "123456.789"}, {2500000, ",", "2500"},
        {1234567891234, ".", "1234567891.234"},
        // Past 15 significant digits: rounded, then in exponent form.
        {1234567891234567890ull, ".", "1.23456789123457e+15"},
    };
    for (const Case& c : cases) EXPECT_EQ(pictures::formatSizeKb(c.bytes, c.separator), c.text) << c.bytes;
}

}  // namespace
