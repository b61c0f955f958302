// JPEG to BMP conversion and JPEG preview decoding, checked against plain
// libjpeg decodes of JPEGs compressed here with libjpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "pictures/core/jpeg_convert.h"
#include "pictures/core/jpeg_decoder.h"
#include "pictures/core/jpeg_preview.h"
#include "pictures/core/turned_rows.h"
#include "support/picture_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// Fixtures: pictures and their JPEGs

using support::Picture;
using Encoding = support::JpegOptions;

// Smooth waves with some noise and a hard edge: enough detail that a wrong
// row, column or channel shows up.
Picture pattern(int width, int height, int components, unsigned seed = 1) {
    Picture p{width, height, components, Bytes(static_cast<std::size_t>(width) * height * components)};
    std::uint32_t state = seed * 2654435761u + 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                state = state * 1103515245u + 12345;
                int v = (x * 7 + y * 3 + c * 60) % 256;
                v = (v + static_cast<int>((state >> 16) % 21) - 10 + (x > width / 2 ? 40 : 0));
                p.samples[(static_cast<std::size_t>(y) * width + x) * components + c] =
                    static_cast<std::uint8_t>(std::clamp(v, 0, 255));
            }
    return p;
}

Bytes encode(const Picture& p, const Encoding& e = {}) { return support::encodeJpeg(p, e); }

// Writes width and height into the first SOF marker.
Bytes withSize(Bytes jpeg, unsigned width, unsigned height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no SOF marker";
    return jpeg;
}

// ---------------------------------------------------------------------------
// The independent decode: plain libjpeg, one scanline at a time.

struct Decoded {
    unsigned width = 0, height = 0;
    int components = 0;
    Bytes samples;  // top-down, interleaved (or palette indices)
    std::vector<std::array<std::uint8_t, 3>> colormap;  // RGB, when quantized
};

Decoded referenceDecode(const Bytes& jpeg, const std::function<void(jpeg_decompress_struct&)>& setup) {
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    err.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&c, TRUE);
    c.dct_method = JDCT_ISLOW;
    c.do_fancy_upsampling = TRUE;
    c.do_block_smoothing = TRUE;
    setup(c);
    jpeg_start_decompress(&c);
    Decoded d;
    d.width = c.output_width;
    d.height = c.output_height;
    d.components = c.out_color_components;
    if (c.quantize_colors) {
        d.components = 1;
        for (int i = 0; i < c.actual_number_of_colors; ++i) {
            const int g = c.out_color_components == 1;
            d.colormap.push_back({c.colormap[0][i], c.colormap[g ? 0 : 1][i], c.colormap[g ? 0 : 2][i]});
        }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * d.components;
    d.samples.resize(rowBytes * d.height);
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = d.samples.data() + c.output_scanline * rowBytes;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return d;
}

void rgbOutput(jpeg_decompress_struct& c) { c.out_color_space = JCS_RGB; }

void grayQuantized(jpeg_decompress_struct& c) {
    c.quantize_colors = TRUE;
    c.desired_number_of_colors = 236;
    c.two_pass_quantize = FALSE;
    c.dither_mode = JDITHER_FS;
}

void colourTwoPass(jpeg_decompress_struct& c) {
    c.out_color_space = JCS_RGB;
    c.quantize_colors = TRUE;
    c.desired_number_of_colors = 236;
    c.two_pass_quantize = TRUE;
    c.dither_mode = JDITHER_FS;
}

// ---------------------------------------------------------------------------
// Reading the bitmap files back

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (std::uint32_t{b.at(at + 3)} << 24);
}
std::uint32_t le16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }

struct Bmp {
    std::uint32_t width = 0, height = 0, bpp = 0, stride = 0;
    Bytes table;                     // 1024 bytes for 8-bit files
    std::vector<Bytes> rows;         // top-down, padding removed
};

// Parses what jpegToBmp writes, checking the parts that do not depend on the
// pixels: sizes, offsets, zero padding.
Bmp readBmp(const Bytes& f) {
    Bmp b;
    EXPECT_GE(f.size(), 54u);
    if (f.size() < 54) return b;
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    b.width = le32(f, 18);
    b.height = le32(f, 22);
    b.bpp = le16(f, 28);
    b.stride = (b.width * (b.bpp / 8) + 3) / 4 * 4;
    const std::uint32_t offBits = b.bpp == 8 ? 1078 : 54;
    EXPECT_EQ(le32(f, 2), f.size());
    EXPECT_EQ(le32(f, 10), offBits);
    EXPECT_EQ(le32(f, 34), b.stride * b.height);
    EXPECT_EQ(f.size(), offBits + std::size_t{b.stride} * b.height);
    if (f.size() != offBits + std::size_t{b.stride} * b.height) return b;
    if (b.bpp == 8) b.table.assign(f.begin() + 54, f.begin() + 1078);
    const std::size_t used = std::size_t{b.width} * (b.bpp / 8);
    for (std::uint32_t r = 0; r < b.height; ++r) {
        const auto row = f.begin() + offBits + std::size_t{b.height - 1 - r} * b.stride;
        b.rows.emplace_back(row, row + used);
        for (std::size_t i = used; i < b.stride; ++i) EXPECT_EQ(row[i], 0) << "padding of row " << r;
    }
    return b;
}

Bytes convert(const Bytes& jpeg, bool quantizeColour = false, pictures::ConvertResult* result = nullptr) {
    pictures::VectorSink sink;
    pictures::ConvertOptions options;
    options.quantizeColour = quantizeColour;
    const pictures::ConvertResult r = pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink, options);
    EXPECT_EQ(r.fileSize, sink.bytes().size());
    if (result) *result = r;
    return sink.bytes();
}

// Pixel rows of a 24-bit file against an RGB decode.
void expectSameColour(const Bmp& bmp, const Decoded& ref) {
    ASSERT_EQ(bmp.bpp, 24u);
    ASSERT_EQ(bmp.width, ref.width);
    ASSERT_EQ(bmp.height, ref.height);
    for (std::uint32_t y = 0; y < bmp.height; ++y) {
        for (std::uint32_t x = 0; x < bmp.width; ++x) {
            const std::uint8_t* rgb = &ref.samples[(std::size_t{y} * ref.width + x) * 3];
            const std::uint8_t* bgr = &bmp.rows[y][std::size_t{x} * 3];
            if (bgr[0] != rgb[2] || bgr[1] != rgb[1] || bgr[2] != rgb[0]) {
                FAIL() << "pixel " << x << "," << y << " differs";
            }
        }
    }
}

// Records every write and read so tests can check what reached the file and
// when; reads back when asked to, and fails the write numbered failWrite or
// the read numbered failRead (counted from 1) when that is given.
class RecordingSink : public pictures::RandomAccessSink {
public:
    explicit RecordingSink(bool readsBack = false, std::size_t failWrite = 0, std::size_t failRead = 0)
        : readsBack_(readsBack), failWrite_(failWrite), failRead_(failRead) {}
    struct Call {
        bool read;
        std::uint64_t offset;
        std::size_t size;
    };
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        record({false, offset, size});
        inner.writeAt(offset, data, size);
    }
    bool readsBack() const override { return readsBack_; }
    void readAt(std::uint64_t offset, void* data, std::size_t size) override {
        record({true, offset, size});
        inner.readAt(offset, data, size);
    }
    // Reads come on the calling thread, writes on the second: guarded.
    std::vector<Call> calls;
    std::vector<std::pair<std::uint64_t, std::size_t>> writes;
    pictures::VectorSink inner;

private:
    void record(const Call& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(call);
        if (!call.read) writes.emplace_back(call.offset, call.size);
        if (call.read && ++reads_ == failRead_) throw std::runtime_error("Stream read error");
        if (!call.read && writes.size() == failWrite_) throw std::runtime_error("Stream write error");
    }
    bool readsBack_;
    std::size_t failWrite_, failRead_;
    std::size_t reads_ = 0;
    std::mutex mutex_;
};

// A photo turned into a sink that reads back, in bands and blocks of any
// size: the same file as turned piece by piece; first every byte of the
// pixels written once (a write a band and block, inside the block's place),
// then each block read back and written whole; and a write or read that
// fails stops the conversion with its error.
TEST(TurnedColumns, SameFileAsPieceByPieceForAnyBufferSize) {
    const std::size_t offBits = 54;
    // Converts jpeg, tagged with orientation, through writeTurnedColumns
    // with buffers of bufferBytes, set up as jpegToBmp sets it up.
    auto turned = [&](const Bytes& jpeg, int components, int orientation, std::size_t bufferBytes,
                      RecordingSink& sink) {
        pictures::MemorySource file(jpeg.data(), jpeg.size());
        pictures::detail::Decompressor dec(file);
        dec.readHeader();
        jpeg_decompress_struct& c = dec.info();
        if (components == 3) {
            c.out_color_space = JCS_EXT_BGR;
        } else {
            c.quantize_colors = TRUE;
            c.desired_number_of_colors = 236;
            c.two_pass_quantize = FALSE;
            c.dither_mode = JDITHER_FS;
        }
        c.dct_method = JDCT_ISLOW;
        c.do_fancy_upsampling = TRUE;
        c.do_block_smoothing = TRUE;
        dec.run([&] { jpeg_start_decompress(&c); });
        pictures::detail::writeTurnedColumns(dec, sink, orientation, offBits, components == 3 ? 24 : 8, bufferBytes);
    };
    const struct {
        int width, height, components;
    } shapes[] = {
        {37, 22, 3},  // turned rows of 22 pixels: two bytes of padding
        {22, 37, 3},  // one byte of padding
        {29, 18, 1},  // 8-bit rows of 18 pixels: two bytes of padding
        {8, 3, 3},    // rows without padding
    };
    for (const auto& shape : shapes) {
        const Bytes jpeg = encode(pattern(shape.width, shape.height, shape.components));
        const std::size_t pixel = shape.components == 3 ? 3 : 1;
        const std::size_t row = shape.width * pixel;
        const std::size_t stride = (shape.height * pixel + 3) / 4 * 4;
        for (int orientation : {5, 6, 7, 8}) {
            const Bytes tagged = support::withApp1(jpeg, support::exifPayload(orientation));
            RecordingSink pieceByPiece;
            pictures::jpegToBmp(tagged.data(), tagged.size(), pieceByPiece);
            const std::size_t head = shape.components == 3 ? 54 : 54 + 1024;  // 8-bit files have a palette
            const Bytes want(pieceByPiece.inner.bytes().begin() + static_cast<std::ptrdiff_t>(head),
                             pieceByPiece.inner.bytes().end());
            ASSERT_EQ(want.size(), stride * shape.width);
            // A row a band and a block, a few rows, the whole picture at once.
            for (std::size_t bufferBytes : {std::size_t{1}, 5 * row, 100 * row}) {
                SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height << "x" << shape.components
                                                  << ", orientation " << orientation << ", buffers of "
                                                  << bufferBytes);
                RecordingSink sink(true);
                turned(jpeg, shape.components, orientation, bufferBytes, sink);
                ASSERT_EQ(sink.inner.bytes().size(), offBits + want.size());
                EXPECT_EQ(Bytes(sink.inner.bytes().begin() + static_cast<std::ptrdiff_t>(offBits),
                                sink.inner.bytes().end()),
                          want);
                const std::size_t bandRows = std::clamp<std::size_t>(bufferBytes / row, 1, shape.height);
                const std::size_t blockRows = std::clamp<std::size_t>(bufferBytes / stride, 1, shape.width);
                const std::size_t bands = (shape.height + bandRows - 1) / bandRows;
                const std::size_t blocks = (shape.width + blockRows - 1) / blockRows;
                ASSERT_EQ(sink.calls.size(), bands * blocks + 2 * blocks);
                // Staged: every byte written once, each write inside one block's place.
                std::vector<int> times(want.size(), 0);
                for (std::size_t i = 0; i < bands * blocks; ++i) {
                    const auto& call = sink.calls[i];
                    ASSERT_FALSE(call.read);
                    const std::size_t at = call.offset - offBits;
                    EXPECT_EQ(at / (blockRows * stride), (at + call.size - 1) / (blockRows * stride));
                    for (std::size_t j = at; j < at + call.size; ++j) ++times[j];
                }
                EXPECT_EQ(std::count(times.begin(), times.end(), 1), static_cast<std::ptrdiff_t>(times.size()));
                // Then each block read and written whole, in turn, its read before its write.
                std::vector<std::size_t> reads, blockWrites;
                for (std::size_t i = bands * blocks; i < sink.calls.size(); ++i)
                    (sink.calls[i].read ? reads : blockWrites).push_back(i);
                ASSERT_EQ(reads.size(), blocks);
                ASSERT_EQ(blockWrites.size(), blocks);
                for (std::size_t k = 0; k < blocks; ++k) {
                    const std::size_t rows = std::min(blockRows, shape.width - k * blockRows);
                    EXPECT_LT(reads[k], blockWrites[k]);
                    for (std::size_t i : {reads[k], blockWrites[k]}) {
                        EXPECT_EQ(sink.calls[i].offset, offBits + k * blockRows * stride);
                        EXPECT_EQ(sink.calls[i].size, rows * stride);
                    }
                }
            }
        }
    }
    // 37 x 22 in bands of 5 stored rows and blocks of 8 file rows: 5 bands
    // of 5 blocks staged (writes 1 to 25), then 5 blocks read back and
    // written (writes 26 to 30).
    const Bytes jpeg = encode(pattern(37, 22, 3));
    const struct {
        std::size_t failWrite, failRead;
    } failures[] = {{1, 0}, {12, 0}, {25, 0}, {26, 0}, {30, 0}, {0, 1}, {0, 4}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(::testing::Message() << "write " << failure.failWrite << ", read " << failure.failRead);
        RecordingSink sink(true, failure.failWrite, failure.failRead);
        try {
            turned(jpeg, 3, 6, 5 * 37 * 3, sink);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), failure.failRead ? "Stream read error" : "Stream write error");
        }
        // Nothing is written after a failed write; after a failed read, at
        // most the block that was being written meanwhile.
        std::size_t failed = 0, reads = 0;
        while (failed < sink.calls.size() &&
               !(sink.calls[failed].read ? ++reads == failure.failRead
                                         : failed + 1 - reads == failure.failWrite))
            ++failed;
        ASSERT_LT(failed, sink.calls.size());
        const auto later = std::count_if(sink.calls.begin() + static_cast<std::ptrdiff_t>(failed) + 1,
                                         sink.calls.end(), [](const RecordingSink::Call& c) { return !c.read; });
        EXPECT_LE(later, failure.failRead ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------
// Colour and gray conversion against the independent decode

struct ShapeCase {
    int width, height, components, hSamp, vSamp;
    bool progressive;
};

class ConvertShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ConvertShapes, PixelsMatchIndependentDecode) {
    const ShapeCase& s = GetParam();
    Encoding e;
    e.hSamp = s.hSamp;
    e.vSamp = s.vSamp;
    e.progressive = s.progressive;
    const Bytes jpeg = encode(pattern(s.width, s.height, s.components), e);
    pictures::ConvertResult result;
    const Bmp bmp = readBmp(convert(jpeg, false, &result));
    EXPECT_EQ(result.width, static_cast<std::uint32_t>(s.width));
    EXPECT_EQ(result.height, static_cast<std::uint32_t>(s.height));
    if (s.components == 3) {
        EXPECT_EQ(result.bitsPerPixel, 24);
        expectSameColour(bmp, referenceDecode(jpeg, rgbOutput));
        return;
    }
    EXPECT_EQ(result.bitsPerPixel, 8);
    const Decoded ref = referenceDecode(jpeg, grayQuantized);
    ASSERT_EQ(bmp.bpp, 8u);
    ASSERT_EQ(bmp.rows.size(), ref.height);
    for (std::uint32_t y = 0; y < ref.height; ++y)
        ASSERT_EQ(bmp.rows[y], Bytes(ref.samples.begin() + y * ref.width, ref.samples.begin() + (y + 1) * ref.width))
            << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvertShapes,
    ::testing::Values(ShapeCase{1, 1, 3, 2, 2, false},      // smallest picture
                      ShapeCase{1, 37, 3, 2, 2, false},     // 24-bit rows of 4 bytes (3 + 1 padding)
                      ShapeCase{1, 29, 1, 1, 1, false},     // 8-bit rows of 4 bytes (1 + 3 padding)
                      ShapeCase{37, 1, 3, 2, 1, false},     // one row, 4:2:2
                      ShapeCase{97, 61, 3, 2, 2, false},    // 4:2:0, odd sizes
                      ShapeCase{98, 45, 3, 1, 1, false},    // 4:4:4
                      ShapeCase{75, 50, 1, 1, 1, false},    // gray
                      ShapeCase{83, 41, 3, 2, 2, true},     // progressive colour
                      ShapeCase{66, 39, 1, 1, 1, true},     // progressive gray
                      ShapeCase{2500, 900, 3, 2, 2, false}  // several bands, the last one partial
                      ));

TEST(JpegToBmp, WritesEveryByteOnceInLargeBottomUpBands) {
    const Bytes jpeg = encode(pattern(2500, 900, 3));
    RecordingSink sink;
    const pictures::ConvertResult r = pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
    ASSERT_GE(sink.writes.size(), 3u);
    EXPECT_EQ(sink.writes.front(), (std::pair<std::uint64_t, std::size_t>{0, 54}));
    auto writes = sink.writes;
    std::sort(writes.begin(), writes.end());
    std::uint64_t next = 0;
    for (const auto& [offset, size] : writes) {
        EXPECT_EQ(offset, next) << "gap or overlap";
        next = offset + size;
    }
    EXPECT_EQ(next, r.fileSize);
    // Pixel writes are whole bands, not single rows.
    for (std::size_t i = 1; i + 1 < sink.writes.size(); ++i) EXPECT_GE(sink.writes[i].second, 7500u * 100);
}

TEST(JpegToBmp, HeadersByteForByte) {
    struct Case {
        Picture picture;
        Bytes expected;  // file header, info header, first palette entries
    };
    const Case cases[] = {
        // 5 x 3 colour: stride 16, image 48 bytes, file 102.
        {pattern(5, 3, 3),
         {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  //
          40, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 48, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // 5 x 3 gray: stride 8, image 24 bytes, file 1078 + 24 = 1102 (0x44E).
        {pattern(5, 3, 1),
         {'B', 'M', 0x4E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,  //
          40, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 24, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 2, 0}},  // levels 0, (255+117)/235 = 1, (510+117)/235 = 2
    };
    for (const Case& c : cases) {
        const Bytes file = convert(encode(c.picture, {90, false, 1, 1}));
        ASSERT_GE(file.size(), c.expected.size());
        EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<long>(c.expected.size())), c.expected)
            << c.picture.components << " component(s)";
    }
}

TEST(JpegToBmp, GrayPaletteHas236EvenLevels) {
    const Bmp bmp = readBmp(convert(encode(pattern(40, 30, 1))));
    ASSERT_EQ(bmp.table.size(), 1024u);
    for (int i = 0; i < 256; ++i) {
        const int level = i < 236 ? (255 * i + 117) / 235 : 0;
        EXPECT_EQ(bmp.table[4 * i + 0], level) << "entry " << i;
        EXPECT_EQ(bmp.table[4 * i + 1], level) << "entry " << i;
        EXPECT_EQ(bmp.table[4 * i + 2], level) << "entry " << i;
        EXPECT_EQ(bmp.table[4 * i + 3], 0) << "entry " << i;
    }
    for (const Bytes& row : bmp.rows)
        for (std::uint8_t index : row) ASSERT_LT(index, 236);
}

TEST(JpegToBmp, ProgressiveGivesTheBitmapOfItsBaselineTwin) {
    for (const int components : {3, 1}) {
        const Picture p = pattern(121, 77, components, 7);
        Encoding baseline;
        Encoding progressive;
        progressive.progressive = true;
        const Bytes a = encode(p, baseline);
        const Bytes b = encode(p, progressive);
        ASSERT_NE(a, b);
        EXPECT_EQ(convert(a), convert(b)) << components << " component(s)";
    }
}

TEST(JpegToBmp, QuantizedColourIndexesTheTwoPassPalette) {
    const Bytes jpeg = encode(pattern(90, 70, 3, 3));
    pictures::ConvertResult result;
    const Bmp bmp = readBmp(convert(jpeg, true, &result));
    EXPECT_EQ(result.bitsPerPixel, 8);
    ASSERT_EQ(bmp.bpp, 8u);
    const Decoded ref = referenceDecode(jpeg, colourTwoPass);
    ASSERT_GT(ref.colormap.size(), 1u);
    ASSERT_LE(ref.colormap.size(), 236u);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::array<std::uint8_t, 3> rgb = i < ref.colormap.size() ? ref.colormap[i] : std::array<std::uint8_t, 3>{};
        const std::array<std::uint8_t, 4> entry = {bmp.table[4 * i], bmp.table[4 * i + 1], bmp.table[4 * i + 2],
                                                   bmp.table[4 * i + 3]};
        EXPECT_EQ(entry, (std::array<std::uint8_t, 4>{rgb[2], rgb[1], rgb[0], 0})) << "entry " << i;
    }
    // The same palette, so each pixel's colour through the table must match.
    for (std::uint32_t y = 0; y < ref.height; ++y)
        for (std::uint32_t x = 0; x < ref.width; ++x) {
            const std::uint8_t ours = bmp.rows[y][x];
            const std::uint8_t theirs = ref.samples[y * ref.width + x];
            ASSERT_EQ(ref.colormap.at(ours), ref.colormap.at(theirs)) << x << "," << y;
        }
}

// ---------------------------------------------------------------------------
// Four-component files

// Flat 8 x 8 patches of ink (C, M, Y, K; 255 = full ink) one above the other,
// and the colour each must come out as.
struct InkPatch {
    std::array<std::uint8_t, 4> ink;
    std::array<std::uint8_t, 3> rgb;
};
const InkPatch kInkPatches[] = {
    {{0, 0, 0, 0}, {255, 255, 255}},    {{255, 0, 0, 0}, {0, 255, 255}},  {{0, 255, 255, 0}, {255, 0, 0}},
    {{0, 0, 0, 255}, {0, 0, 0}},        {{0, 0, 0, 128}, {127, 127, 127}}, {{128, 0, 0, 0}, {127, 255, 255}},
    {{255, 255, 0, 0}, {0, 0, 255}},
};

Picture inkPicture(bool inverted) {
    const int n = static_cast<int>(std::size(kInkPatches));
    Picture p{8, 8 * n, 4, Bytes(8 * 8 * n * 4)};
    for (int y = 0; y < 8 * n; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c) {
                const std::uint8_t ink = kInkPatches[y / 8].ink[c];
                p.samples[(y * 8 + x) * 4 + c] = inverted ? static_cast<std::uint8_t>(255 - ink) : ink;
            }
    return p;
}

TEST(JpegToBmp, FourComponentFilesBecomeRgb) {
    struct Case {
        const char* name;
        bool inverted;   // samples stored as Adobe writes them
        bool adobe;      // Adobe marker present
        J_COLOR_SPACE fileSpace;
    };
    const Case cases[] = {
        {"plain CMYK", false, false, JCS_CMYK},
        {"Adobe inverted CMYK", true, true, JCS_CMYK},
        {"Adobe YCCK", true, true, JCS_YCCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Encoding e;
        e.quality = 100;
        e.hSamp = e.vSamp = 1;
        e.inSpace = JCS_CMYK;
        e.fileSpace = c.fileSpace;
        e.adobeMarker = c.adobe;
        pictures::ConvertResult result;
        const Bmp bmp = readBmp(convert(encode(inkPicture(c.inverted), e), true, &result));
        EXPECT_EQ(result.bitsPerPixel, 24);  // even when asked to quantize
        ASSERT_EQ(bmp.rows.size(), 8 * std::size(kInkPatches));
        for (std::size_t i = 0; i < std::size(kInkPatches); ++i) {
            const std::uint8_t* bgr = &bmp.rows[i * 8 + 4][4 * 3];
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(bgr[2 - ch], kInkPatches[i].rgb[ch], 3) << "patch " << i << " channel " << ch;
        }
    }
}

// ---------------------------------------------------------------------------
// Damaged and unsuitable input

TEST(JpegToBmp, TruncatedFilesConvertWithoutError) {
    for (const bool progressive : {false, true}) {
        Encoding e;
        e.progressive = progressive;
        const Picture p = pattern(160, 120, 3);
        const Bytes whole = encode(p, e);
        const Bytes half(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
        pictures::ConvertResult result;
        const Bytes file = convert(half, false, &result);
        EXPECT_EQ(result.width, 160u);
        EXPECT_EQ(result.height, 120u);
        const Bmp bmp = readBmp(file);
        if (!progressive) {
            // The rows that were in the file come out as from the whole file.
            const Bmp full = readBmp(convert(whole));
            ASSERT_EQ(bmp.rows.size(), full.rows.size());
            EXPECT_EQ(bmp.rows[0], full.rows[0]);
            EXPECT_EQ(bmp.rows[10], full.rows[10]);
        }
    }
}

TEST(JpegToBmp, UndecodableInputThrowsLibjpegCodes) {
    const Bytes bmpBytes = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    const Bytes gifBytes = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF};
    const Bytes twoComponents = encode(pattern(16, 16, 2));
    struct Case {
        const char* name;
        Bytes data;
        int code;
    };
    const Case cases[] = {
        {"empty", {}, JERR_INPUT_EMPTY},
        {"bitmap", bmpBytes, JERR_NO_SOI},
        {"GIF", gifBytes, JERR_NO_SOI},
        {"SOI then EOI", {0xFF, 0xD8, 0xFF, 0xD9}, JERR_NO_IMAGE},
        {"two components", twoComponents, JERR_CONVERSION_NOTIMPL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool preview : {false, true}) {
            RecordingSink sink;
            try {
                if (preview)
                    pictures::decodeJpegPreview(c.data.data(), c.data.size());
                else
                    pictures::jpegToBmp(c.data.data(), c.data.size(), sink);
                ADD_FAILURE() << "no exception";
            } catch (const pictures::JpegError& e) {
                EXPECT_EQ(e.code(), c.code);
                EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(c.code));
            }
            EXPECT_TRUE(sink.writes.empty());
        }
    }
}

TEST(JpegToBmp, AFileOfEndlessScansIsRefusedAsDamaged) {
    // Each scan makes libjpeg go over the whole picture again: a small file of
    // thousands of tiny scans would keep it busy for minutes.
    for (const int scans : {pictures::kMaxJpegScans, pictures::kMaxJpegScans + 1, 5000}) {
        SCOPED_TRACE(scans);
        const std::string file = support::makeJpegWithScans(64, 48, scans);
        const Bytes jpeg(file.begin(), file.end());
        const bool refused = scans > pictures::kMaxJpegScans;
        for (const bool preview : {false, true}) {
            RecordingSink sink;
            try {
                if (preview)
                    pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
                else
                    pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
                EXPECT_FALSE(refused);
            } catch (const pictures::JpegError& e) {
                EXPECT_TRUE(refused);
                EXPECT_EQ(e.code(), JERR_BAD_PROGRESSION);
                EXPECT_TRUE(sink.writes.empty());
            }
        }
    }
}

TEST(JpegToBmp, OversizedPicturesAreRefusedBeforeAnyWrite) {
    Encoding progressive;
    progressive.progressive = true;
    struct Case {
        const char* name;
        Bytes jpeg;
        bool quantize;
    };
    const Case cases[] = {
        // 24-bit bitmap of 195000 x 65000 bytes: over 4 GiB.
        {"bitmap over 32 bits", withSize(encode(pattern(16, 16, 3)), 65000, 65000), false},
        // The bitmap (2.7 GB) would fit; the coefficients (2.7 GB) are over the cap.
        {"progressive coefficients", withSize(encode(pattern(16, 16, 3), progressive), 30000, 30000), false},
        // Two-pass quantization keeps 20000 x 20000 x 3 bytes.
        {"two-pass rows", withSize(encode(pattern(16, 16, 3)), 20000, 20000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        pictures::ConvertOptions options;
        options.quantizeColour = c.quantize;
        try {
            pictures::jpegToBmp(c.jpeg.data(), c.jpeg.size(), sink, options);
            ADD_FAILURE() << "no exception";
        } catch (const pictures::PictureTooLarge& e) {
            EXPECT_EQ(std::string(e.what()), "Out of memory");
        }
        EXPECT_TRUE(sink.writes.empty());
    }
    // The preview shrinks the output, but a progressive file's coefficients
    // are full size.
    const Bytes& huge = cases[1].jpeg;
    EXPECT_THROW(pictures::decodeJpegPreview(huge.data(), huge.size()), pictures::PictureTooLarge);

    // The preview has a budget of its own: coefficients of 972 MB, which the
    // conversion takes on, are refused there before anything is decoded.
    const Bytes large = withSize(encode(pattern(16, 16, 3), progressive), 18000, 18000);
    EXPECT_EQ(pictures::bitmapFileSize(large.data(), large.size()), 54u + std::uint64_t{54000} * 18000);
    try {
        pictures::decodeJpegPreview(large.data(), large.size());
        ADD_FAILURE() << "no exception";
    } catch (const pictures::PictureTooLarge& e) {
        EXPECT_EQ(std::string(e.what()), "Out of memory");
    }
}

TEST(JpegToBmp, SinkFailureComesBackUnchanged) {
    struct FailingSink : pictures::RandomAccessSink {
        explicit FailingSink(int failAt) : failAt(failAt) {}
        int failAt;
        int calls = 0;
        void writeAt(std::uint64_t, const void*, std::size_t) override {
            if (++calls == failAt) throw std::runtime_error("Stream write error");
        }
    };
    struct Case {
        int width, height;  // one band, or several written while decoding goes on
        int failAt;
    };
    const Case cases[] = {{64, 64, 1}, {64, 64, 2}, {2500, 900, 1}, {2500, 900, 2}, {2500, 900, 5}};
    for (const Case& c : cases) {
        const Bytes jpeg = encode(pattern(c.width, c.height, 3));
        FailingSink sink(c.failAt);
        try {
            pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Stream write error");
        }
        EXPECT_EQ(sink.calls, c.failAt) << c.width << "x" << c.height << ": no writes after the failure";
    }
}

// Watches the threads a sink is called on. Writes are slow, so that the next
// band is decoded while one is written; the members other than inFlight are
// plain, so ThreadSanitizer sees any call that is not ordered after the last.
class ThreadWatchingSink : public pictures::RandomAccessSink {
public:
    explicit ThreadWatchingSink(int failAt) : failAt(failAt) {}
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (inFlight.fetch_add(1) != 0) overlapped = true;
        threads.push_back(std::this_thread::get_id());
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        const Bytes before(bytes, bytes + size);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!std::equal(before.begin(), before.end(), bytes)) changedWhileWritten = true;
        inner.writeAt(offset, data, size);
        inFlight.fetch_sub(1);
        if (static_cast<int>(threads.size()) == failAt) throw std::runtime_error("Stream write error");
    }
    int failAt;
    std::atomic<int> inFlight{0};
    bool overlapped = false;
    bool changedWhileWritten = false;
    std::vector<std::thread::id> threads;
    pictures::VectorSink inner;
};

TEST(JpegToBmp, BandsAreWrittenOnASecondThreadOneAtATime) {
    struct Case {
        int width, height, components;
        int failAt;  // the sink call that fails, 0 for none
    };
    const Case cases[] = {
        {2500, 900, 3, 0},  // the header and four bands
        {2500, 900, 3, 2},  // the first band fails while the second is decoded
        {2500, 900, 3, 5},  // the last band fails: the error comes when the conversion finishes
        {4000, 1000, 1, 0},  // gray: an 8-bit file in two bands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "x" << c.components << " fail at "
                                          << c.failAt);
        const Bytes jpeg = encode(pattern(c.width, c.height, c.components));
        ThreadWatchingSink sink(c.failAt);
        std::string error;
        try {
            pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        // Nothing is still being written, and nothing more will be, once the conversion is over.
        EXPECT_EQ(sink.inFlight.load(), 0);
        EXPECT_FALSE(sink.overlapped);
        EXPECT_FALSE(sink.changedWhileWritten);
        if (c.failAt != 0) {
            EXPECT_EQ(error, "Stream write error");
            EXPECT_EQ(static_cast<int>(sink.threads.size()), c.failAt);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(sink.inner.bytes(), convert(jpeg));
        }
        // The header on the caller's thread, every band on one other thread.
        ASSERT_GE(sink.threads.size(), 2u);
        EXPECT_EQ(sink.threads[0], std::this_thread::get_id());
        for (std::size_t i = 1; i < sink.threads.size(); ++i) {
            EXPECT_NE(sink.threads[i], std::this_thread::get_id()) << "call " << i;
            EXPECT_EQ(sink.threads[i], sink.threads[1]) << "call " << i;
        }
    }
}

TEST(ReadJpegInfo, ReportsTheHeader) {
    Encoding progressive;
    progressive.progressive = true;
    const Bytes jpeg = encode(pattern(33, 21, 3), progressive);
    const pictures::JpegInfo info = pictures::readJpegInfo(jpeg.data(), jpeg.size());
    EXPECT_EQ(info.width, 33u);
    EXPECT_EQ(info.height, 21u);
    EXPECT_EQ(info.components, 3);
    EXPECT_TRUE(info.multiScan);
}

// ---------------------------------------------------------------------------
// Preview decoding

std::uint32_t infoField(const pictures::PreviewImage& p, std::size_t at) { return le32(p.info, at); }

TEST(JpegPreview, DecodesAtTheSmallestScaleCoveringTheBoxIntoTheShownSize) {
    struct Case {
        int width, height, components;
        int dibWidth, dibHeight;  // expected: the size the picture is shown at
        unsigned scaleNum;        // expected decoding scale, in eighths
    };
    const Case cases[] = {
        {1600, 1200, 3, 200, 150, 1},  // exactly 1/8
        {300, 200, 3, 200, 132, 6},    // shown 200 x 132; 5/8 would be 188 wide
        {100, 80, 3, 100, 80, 8},      // fits the box: full size
        {640, 480, 1, 200, 150, 3},    // gray: 2/8 would be 160 x 120
        {201, 1, 3, 200, 1, 8},        // shown 200 x 0: only full size is 200 wide; one row is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Bytes jpeg = encode(pattern(c.width, c.height, c.components));
        const pictures::PreviewImage p = pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.dibWidth, c.dibWidth);
        EXPECT_EQ(p.dibHeight, c.dibHeight);
        ASSERT_EQ(p.info.size(), 40u);
        EXPECT_EQ(infoField(p, 0), 40u);
        EXPECT_EQ(infoField(p, 4), static_cast<std::uint32_t>(c.dibWidth));
        EXPECT_EQ(infoField(p, 8), static_cast<std::uint32_t>(c.dibHeight));  // bottom-up
        EXPECT_EQ(le16(p.info, 12), 1u);
        EXPECT_EQ(le16(p.info, 14), 24u);
        EXPECT_EQ(infoField(p, 16), 0u);
        const std::size_t stride = (static_cast<std::size_t>(c.dibWidth) * 3 + 3) / 4 * 4;
        ASSERT_EQ(p.bits.size(), stride * c.dibHeight);

        // Each pixel is one of libjpeg's at that scale from the part of the
        // picture it stands for, gray spread over blue, green, red.
        const Decoded ref = referenceDecode(jpeg, [&](jpeg_decompress_struct& d) {
            d.scale_num = c.scaleNum;
            d.scale_denom = 8;
        });
        auto refPixel = [&](unsigned x, unsigned y) {
            const std::uint8_t* s = &ref.samples[(y * ref.width + x) * ref.components];
            return ref.components == 1 ? std::array<std::uint8_t, 3>{s[0], s[0], s[0]}
                                       : std::array<std::uint8_t, 3>{s[2], s[1], s[0]};
        };
        const auto w = static_cast<unsigned>(c.dibWidth), h = static_cast<unsigned>(c.dibHeight);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                const std::uint8_t* bgr = &p.bits[(h - 1 - y) * stride + x * 3];
                bool found = false;
                for (unsigned sy = y * ref.height / h; sy < ((y + 1) * ref.height + h - 1) / h && !found; ++sy)
                    for (unsigned sx = x * ref.width / w; sx < ((x + 1) * ref.width + w - 1) / w && !found; ++sx)
                        found = refPixel(sx, sy) == std::array<std::uint8_t, 3>{bgr[0], bgr[1], bgr[2]};
                ASSERT_TRUE(found) << x << "," << y;
            }
    }
}

// A JPEG whose header declares a picture of width x height, though its data
// holds only a few blocks: libjpeg fills the rest in.
Bytes hugeHeader(std::uint16_t width, std::uint16_t height, int components) {
    return withSize(encode(pattern(16, 16, components)), width, height);
}

// Counts what operator new hands out while a Counting object lives.
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gLive{0}, gPeak{0};

struct Counting {
    Counting() {
        gLive = 0;
        gPeak = 0;
        gCounting = true;
    }
    ~Counting() { gCounting = false; }
    std::size_t peak() const { return gPeak; }
};

TEST(JpegPreview, AHugeDeclaredPictureIsPreviewedInLittleMemory) {
    for (int components : {3, 1}) {
        SCOPED_TRACE(components);
        const Bytes jpeg = hugeHeader(65500, 65500, components);
        ASSERT_LT(jpeg.size(), 2000u);
        std::size_t peak = 0;
        pictures::PreviewImage p;
        {
            Counting counting;
            p = pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
            peak = counting.peak();
        }
        EXPECT_EQ(p.width, 65500);
        EXPECT_EQ(p.height, 65500);
        EXPECT_EQ(p.dibWidth, 150);  // a square is shown 150 x 150
        EXPECT_EQ(p.dibHeight, 150);
        // The shown picture (67 500 bytes) and a row or two of the 1/8 scale;
        // not the 200 MB of the whole 8188 x 8188 picture at that scale.
        EXPECT_LT(peak, std::size_t{1} << 20);
    }
}

TEST(JpegConvert, TheBitmapSizeIsKnownFromTheHeader) {
    // A gray picture gets a colour table and one byte a pixel; rows of four bytes.
    EXPECT_EQ(pictures::bitmapFileSize(hugeHeader(65500, 65500, 1).data(), hugeHeader(65500, 65500, 1).size()),
              14u + 40u + 1024u + std::uint64_t{65500} * 65500);
    const Bytes colour = hugeHeader(1001, 3, 3);
    EXPECT_EQ(pictures::bitmapFileSize(colour.data(), colour.size()), 54u + 3004u * 3);
    pictures::ConvertOptions palette;
    palette.quantizeColour = true;
    EXPECT_EQ(pictures::bitmapFileSize(colour.data(), colour.size(), palette), 54u + 1024u + 1004u * 3);
    // Too big for a bitmap file at all.
    const Bytes tooBig = hugeHeader(65500, 65500, 3);
    EXPECT_THROW(pictures::bitmapFileSize(tooBig.data(), tooBig.size()), pictures::PictureTooLarge);
    const Bytes notJpeg = {'B', 'M', 0, 0};
    EXPECT_THROW(pictures::bitmapFileSize(notJpeg.data(), notJpeg.size()), pictures::JpegError);
}

TEST(JpegPreview, CmykPreviewIsRgb) {
    Encoding e;
    e.quality = 100;
    e.hSamp = e.vSamp = 1;
    e.inSpace = JCS_CMYK;
    e.fileSpace = JCS_CMYK;
    const Bytes jpeg = encode(inkPicture(true), e);
    const pictures::PreviewImage p = pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
    ASSERT_EQ(p.dibWidth, 8);
    ASSERT_EQ(p.dibHeight, 8 * static_cast<int>(std::size(kInkPatches)));
    const std::size_t stride = 24;
    for (std::size_t i = 0; i < std::size(kInkPatches); ++i) {
        const std::uint8_t* bgr = &p.bits[(p.dibHeight - 1 - (i * 8 + 4)) * stride + 4 * 3];
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(bgr[2 - ch], kInkPatches[i].rgb[ch], 3) << "patch " << i;
    }
}

}  // namespace

// Counts the bytes handed out while a test asks for it (see Counting above).
// Each block carries its size in front of it.
namespace {
constexpr std::size_t kCountHeader = alignof(std::max_align_t);

void* countedNew(std::size_t size) {
    void* block = std::malloc(size + kCountHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    if (gCounting) {
        const std::size_t live = gLive += size;
        std::size_t peak = gPeak;
        while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
        }
    }
    return static_cast<char*>(block) + kCountHeader;
}

void countedDelete(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - kCountHeader;
    if (gCounting) gLive -= *static_cast<std::size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return countedNew(size); }
void* operator new[](std::size_t size) { return countedNew(size); }
void operator delete(void* p) noexcept { countedDelete(p); }
void operator delete[](void* p) noexcept { countedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { countedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { countedDelete(p); }
