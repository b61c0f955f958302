// Photos whose Exif orientation asks for a turn: reading the tag, and the
// bitmap and preview of the picture as it is seen.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/core/exif.h"
#include "pictures/core/jpeg_convert.h"
#include "pictures/core/fit.h"
#include "pictures/core/jpeg_preview.h"
#include "support/picture_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using support::exifPayload;
using support::withApp1;

int orientationOf(const Bytes& payload) { return pictures::exifOrientation(payload.data(), payload.size()); }

// ---------------------------------------------------------------------------
// The tag

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder) {
    for (int value = 1; value <= 8; ++value) {
        EXPECT_EQ(orientationOf(exifPayload(value, false)), value);
        EXPECT_EQ(orientationOf(exifPayload(value, true)), value);
    }
}

// Offsets in exifPayload(): the TIFF data starts at 6, IFD0 at 14, its entry
// count is 2 bytes, the Orientation entry is the second one (at 28).
constexpr std::size_t kIfd = 14, kEntry = 28;

struct Damage {
    const char* what;
    void (*apply)(Bytes&);
};

class DamagedSegments : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSegments, MeanNoTurn) {
    Bytes payload = exifPayload(6);
    GetParam().apply(payload);
    EXPECT_EQ(orientationOf(payload), 1) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Exif, DamagedSegments,
    ::testing::Values(
        Damage{"not Exif", [](Bytes& p) { p[0] = 'J'; }},
        Damage{"no byte order", [](Bytes& p) { p[6] = 'X'; }},
        Damage{"mixed byte order", [](Bytes& p) { p[7] = 'M'; }},
        Damage{"wrong TIFF magic", [](Bytes& p) { p[8] = 43; }},
        Damage{"IFD past the end", [](Bytes& p) { p[10] = 0xF0; }},
        Damage{"IFD offset wraps", [](Bytes& p) { p[10] = p[11] = p[12] = p[13] = 0xFF; }},
        Damage{"entries past the end", [](Bytes& p) { p[kIfd] = 3; }},
        Damage{"segment cut inside the entry", [](Bytes& p) { p.resize(kEntry + 9); }},
        Damage{"segment cut inside the header", [](Bytes& p) { p.resize(11); }},
        Damage{"empty", [](Bytes& p) { p.clear(); }},
        Damage{"type LONG", [](Bytes& p) { p[kEntry + 2] = 4; }},
        Damage{"two values", [](Bytes& p) { p[kEntry + 4] = 2; }},
        Damage{"value 0", [](Bytes& p) { p[kEntry + 8] = 0; }},
        Damage{"value 9", [](Bytes& p) { p[kEntry + 8] = 9; }},
        Damage{"high byte set", [](Bytes& p) { p[kEntry + 9] = 1; }},
        Damage{"no orientation entry", [](Bytes& p) { p[kEntry] = 0x13; }}));

// ---------------------------------------------------------------------------
// The bitmap

// Smooth waves with noise: a wrong row, column or channel shows.
support::Picture pattern(int width, int height, int components) {
    support::Picture p{width, height, components, Bytes(static_cast<std::size_t>(width) * height * components)};
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < p.samples.size(); ++i) {
        state = state * 1103515245u + 12345;
        const std::size_t pixel = i / components;
        const int x = static_cast<int>(pixel % width), y = static_cast<int>(pixel / width);
        p.samples[i] = static_cast<std::uint8_t>((x * 9 + y * 5 + (i % components) * 70 + (state >> 16) % 31) % 256);
    }
    return p;
}

// Collects the file in memory without reading back: a turned photo is
// written a piece into every row at a time.
class PieceByPieceSink : public pictures::VectorSink {
public:
    bool readsBack() const override { return false; }
};

Bytes convert(const Bytes& jpeg, bool quantize = false, bool readsBack = true) {
    pictures::VectorSink readingSink;
    PieceByPieceSink pieceSink;
    pictures::VectorSink& sink = readsBack ? readingSink : pieceSink;
    pictures::ConvertOptions options;
    options.quantizeColour = quantize;
    const pictures::ConvertResult result = pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink, options);
    EXPECT_EQ(result.fileSize, sink.bytes().size());
    EXPECT_EQ(pictures::bitmapFileSize(jpeg.data(), jpeg.size(), options), sink.bytes().size());
    return sink.bytes();
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (std::uint32_t{b.at(at + 3)} << 24);
}

// Which stored pixel the shown pixel (x, y) of the turned picture is.
void storedPixel(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                 std::uint32_t& sx, std::uint32_t& sy) {
    switch (orientation) {
    case 2: sx = w - 1 - x, sy = y; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sx = x, sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: sx = x, sy = y; break;
    }
}

// The bitmap file of the stored picture turned, given the file of the
// unturned picture (rows bottom-up, zero padding): headers as they were, but
// with the sides and the image size of the turned picture.
Bytes turnedFile(const Bytes& plain, int orientation) {
    const std::uint32_t w = le32(plain, 18), h = le32(plain, 22), bits = le32(plain, 28) & 0xFFFF;
    const std::uint32_t off = le32(plain, 10), px = bits / 8;
    const bool swap = orientation >= 5;
    const std::uint32_t tw = swap ? h : w, th = swap ? w : h;
    const std::uint32_t stride = (w * px + 3) / 4 * 4, tstride = (tw * px + 3) / 4 * 4;
    Bytes out(plain.begin(), plain.begin() + off);
    out.resize(off + std::size_t{tstride} * th, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(2, static_cast<std::uint32_t>(out.size()));
    put(18, tw);
    put(22, th);
    put(34, tstride * th);
    for (std::uint32_t y = 0; y < th; ++y)
        for (std::uint32_t x = 0; x < tw; ++x) {
            std::uint32_t sx, sy;
            storedPixel(orientation, x, y, w, h, sx, sy);
            for (std::uint32_t c = 0; c < px; ++c)
                out[off + std::size_t{th - 1 - y} * tstride + x * px + c] =
                    plain[off + std::size_t{h - 1 - sy} * stride + sx * px + c];
        }
    return out;
}

struct TurnCase {
    const char* what;
    int width, height, components;
    bool quantize;
    std::vector<int> orientations = {1, 2, 3, 4, 5, 6, 7, 8};
};

class TurnedPhotos : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedPhotos, HoldThePictureAsSeenForEveryOrientation) {
    const TurnCase& t = GetParam();
    support::JpegOptions options;
    if (t.components == 4) options.inSpace = JCS_CMYK;
    const Bytes jpeg = support::encodeJpeg(pattern(t.width, t.height, t.components), options);
    const Bytes plain = convert(jpeg, t.quantize);
    for (int orientation : t.orientations) {
        SCOPED_TRACE(orientation);
        const Bytes tagged = withApp1(jpeg, exifPayload(orientation, orientation % 2 == 0));
        const Bytes turned = convert(tagged, t.quantize);
        // Compared whole: headers, pixels and zero padding.
        ASSERT_EQ(turned, turnedFile(plain, orientation)) << t.what;
        // The same when the sink cannot read back and takes each piece as it comes.
        ASSERT_EQ(convert(tagged, t.quantize, false), turned) << t.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exif, TurnedPhotos,
    ::testing::Values(TurnCase{"colour, odd sides", 37, 22, 3, false},
                      TurnCase{"gray, 8-bit with its palette", 29, 18, 1, false},
                      TurnCase{"colour quantized to 8 bits", 21, 14, 3, true},
                      TurnCase{"CMYK, written as colour", 13, 10, 4, false},
                      TurnCase{"one column", 1, 9, 3, false},
                      // More rows than one band of the turned writer holds, and
                      // more file rows than one block: tall, wide, colour and gray.
                      TurnCase{"several bands", 1700, 1800, 3, false, {3, 6}},
                      TurnCase{"several bands, tall", 200, 6000, 3, false, {5}},
                      TurnCase{"several bands, wide", 6000, 200, 3, false, {8}},
                      TurnCase{"several bands, gray", 1900, 1800, 1, false, {7}}));

TEST(TurnedPhotos, ATagInADamagedSegmentLeavesThePictureAsStored) {
    const Bytes jpeg = support::encodeJpeg(pattern(30, 20, 3));
    Bytes payload = exifPayload(6);
    payload[kIfd] = 40;  // forty entries announced, two there
    EXPECT_EQ(convert(withApp1(jpeg, payload)), convert(jpeg));
    // An APP1 segment whose length runs past the end of the file.
    Bytes cut = withApp1(jpeg, exifPayload(6));
    cut.resize(2 + 4 + 20);
    pictures::VectorSink sink;
    EXPECT_THROW(pictures::jpegToBmp(cut.data(), cut.size(), sink), pictures::JpegError);
}

// ---------------------------------------------------------------------------
// The preview

TEST(TurnedPhotos, ThePreviewShowsThePictureAsSeen) {
    const Bytes jpeg = support::encodeJpeg(pattern(60, 40, 3));
    const pictures::PreviewImage plain = pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
    ASSERT_EQ(plain.dibWidth, 60);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Bytes tagged = withApp1(jpeg, exifPayload(orientation));
        const pictures::PreviewImage turned = pictures::decodeJpegPreview(tagged.data(), tagged.size());
        const bool swap = orientation >= 5;
        EXPECT_EQ(turned.width, swap ? 40 : 60);
        EXPECT_EQ(turned.height, swap ? 60 : 40);
        ASSERT_EQ(turned.dibWidth, turned.width);
        ASSERT_EQ(turned.dibHeight, turned.height);
        ASSERT_EQ(le32(turned.info, 4), static_cast<std::uint32_t>(turned.dibWidth));
        ASSERT_EQ(le32(turned.info, 8), static_cast<std::uint32_t>(turned.dibHeight));
        // The DIB as a bitmap file of its own, to compare with turnedFile().
        Bytes file(14, 0);
        file.insert(file.end(), plain.info.begin(), plain.info.end());
        file[10] = 54;
        file.insert(file.end(), plain.bits.begin(), plain.bits.end());
        const Bytes expected = turnedFile(file, orientation);
        EXPECT_EQ(turned.bits, Bytes(expected.begin() + 54, expected.end()));
    }
}

TEST(TurnedPhotos, APortraitPhotoIsFittedStandingUp) {
    // Stored as 400 x 300, seen as 300 x 400: shown 112 x 150, not 200 x 150.
    const Bytes jpeg = withApp1(support::encodeJpeg(pattern(400, 300, 3)), exifPayload(6));
    const pictures::PreviewImage image = pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 400);
    EXPECT_EQ(image.dibWidth, 112);
    EXPECT_EQ(image.dibHeight, 150);
    const pictures::Fit fit = pictures::fitPreview(image.width, image.height);
    EXPECT_EQ(fit.width, 112);
    EXPECT_EQ(fit.height, 150);
}

}  // namespace
