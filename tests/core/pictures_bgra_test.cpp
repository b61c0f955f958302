// Pictures handed over by a system decoder as BGRA rows: their transparency
// over the background, the bitmap file written band by band, the sizes refused.
#include "pictures/core/bgra_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ComposeOver, TransparencyTakesTheBackground) {
    struct Case {
        std::uint8_t bgra[4];
        std::uint8_t bgr[3];
    };
    const std::uint32_t background = 0x00204080;  // red 0x80, green 0x40, blue 0x20
    const Case cases[] = {
        {{1, 2, 3, 255}, {1, 2, 3}},          // opaque: its own colour
        {{1, 2, 3, 0}, {0x20, 0x40, 0x80}},   // transparent: the background
        {{255, 255, 255, 128}, {144, 160, 192}},  // half: between, rounded to nearest
        {{0, 0, 0, 1}, {32, 64, 127}},
    };
    for (const Case& c : cases) {
        std::uint8_t out[3];
        pictures::composeOver(c.bgra, out, 1, background);
        EXPECT_EQ(Bytes(out, out + 3), Bytes(c.bgr, c.bgr + 3)) << int{c.bgra[3]};
    }
}

// Rows whose pixels tell where they are: blue the column, green the row.
class CountingRows : public pictures::BgraRows {
public:
    explicit CountingRows(std::uint32_t width) : width_(width) {}
    void read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) override {
        reads.push_back(count);
        EXPECT_EQ(top, next);
        next = top + count;
        for (std::uint32_t y = 0; y < count; ++y)
            for (std::uint32_t x = 0; x < width_; ++x) {
                std::uint8_t* p = bgra + (std::size_t{y} * width_ + x) * 4;
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(top + y);
                p[2] = 7;
                p[3] = 255;
            }
    }
    std::vector<std::uint32_t> reads;
    std::uint32_t next = 0;

private:
    std::uint32_t width_;
};

class CoverageSink : public pictures::RandomAccessSink {
public:
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (file.size() < offset + size) {
            file.resize(offset + size);
            times.resize(offset + size);
        }
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            file[offset + i] = p[i];
            ++times[offset + i];
        }
    }
    Bytes file;
    std::vector<int> times;
};

TEST(BgraToBmp, WritesEveryRowBottomUpBandByBand) {
    const std::uint32_t width = 1001, height = 1500;  // rows of 3003 + 1 padding bytes; several bands
    CountingRows rows(width);
    CoverageSink sink;
    const std::size_t stride = 3004;
    // Progress is told once a band is in the sink: every row read so far is written.
    std::vector<std::uint32_t> rowsDoneAtProgress;
    const pictures::ConvertResult result = pictures::bgraToBmp(width, height, rows, 0, sink, [&] {
        rowsDoneAtProgress.push_back(rows.next);
        EXPECT_EQ(static_cast<std::size_t>(std::count(sink.times.begin(), sink.times.end(), 1)),
                  54 + rows.next * stride);
    });
    EXPECT_EQ(result.fileSize, 54 + stride * height);
    EXPECT_EQ(result.bitsPerPixel, 24);
    ASSERT_EQ(sink.file.size(), result.fileSize);
    for (int t : sink.times) ASSERT_EQ(t, 1);
    EXPECT_GT(rows.reads.size(), 1u);
    for (std::uint32_t n : rows.reads) EXPECT_LE(n * stride, std::size_t{2} << 20);
    EXPECT_EQ(rows.next, height);
    ASSERT_EQ(rowsDoneAtProgress.size(), rows.reads.size()) << "once a band";
    EXPECT_EQ(rowsDoneAtProgress.back(), height);
    // Headers: 24-bit, bottom-up, the image size given.
    EXPECT_EQ(sink.file[0], 'B');
    EXPECT_EQ(sink.file[28], 24);
    EXPECT_EQ(sink.file[22] | (sink.file[23] << 8), static_cast<int>(height));
    for (std::uint32_t y = 0; y < height; y += 97) {
        const std::uint8_t* row = sink.file.data() + 54 + (height - 1 - y) * stride;
        for (std::uint32_t x = 0; x < width; x += 101) {
            ASSERT_EQ(row[3 * x], static_cast<std::uint8_t>(x));
            ASSERT_EQ(row[3 * x + 1], static_cast<std::uint8_t>(y));
            ASSERT_EQ(row[3 * x + 2], 7);
        }
        EXPECT_EQ(row[stride - 1], 0);
    }
}

TEST(BgraToBmp, SizesThatCannotBeConvertedAreRefusedBeforeAnyRow) {
    struct Case {
        std::uint32_t width, height;
    };
    // No pixels; more pixels than a decoder may hold.
    for (const Case c : {Case{0, 10}, Case{10, 0}, Case{70000, 70000}, Case{16384, 16385}, Case{1, 0x80000000}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CountingRows rows(1);
        CoverageSink sink;
        EXPECT_THROW(pictures::bgraToBmp(c.width, c.height, rows, 0, sink), pictures::PictureTooLarge);
        EXPECT_TRUE(rows.reads.empty());
        EXPECT_TRUE(sink.file.empty());
    }
    EXPECT_EQ(pictures::bgraBitmapFileSize(16384, 16384), 54 + 16384ull * 16384 * 3);
}

TEST(BgraPreview, IsABottomUpDibOverTheBackground) {
    const std::uint8_t bgra[] = {10, 20, 30, 255, 0, 0, 0, 0,  // top row: a colour, a transparent pixel
                                 1, 2, 3, 255, 4, 5, 6, 255};
    const pictures::PreviewImage image = pictures::bgraPreview(40, 40, 2, 2, bgra, 0x00FFFFFF);
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.dibWidth, 2);
    EXPECT_EQ(image.bits, (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 10, 20, 30, 255, 255, 255, 0, 0}));
    EXPECT_EQ(image.info.size(), 40u);
}

}  // namespace
