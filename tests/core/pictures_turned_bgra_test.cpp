#include "pictures/core/exif.h"
#include "pictures/core/turned_bgra.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A stored picture whose every pixel says where it is; it counts the
// rectangles asked for.
class NumberedPicture : public pictures::BgraRects {
public:
    NumberedPicture(std::uint32_t width, std::uint32_t height) : width(width), height(height) {}

    void readRect(std::uint32_t left, std::uint32_t top, std::uint32_t columns, std::uint32_t rows,
                  std::uint8_t* bgra) override {
        ASSERT_LE(left + columns, width);
        ASSERT_LE(top + rows, height);
        ++reads;
        for (std::uint32_t y = 0; y < rows; ++y)
            for (std::uint32_t x = 0; x < columns; ++x) {
                const std::uint8_t pixel[4] = {std::uint8_t(left + x), std::uint8_t((left + x) >> 8),
                                               std::uint8_t(top + y), std::uint8_t((top + y) >> 8)};
                std::memcpy(bgra + (std::size_t{y} * columns + x) * 4, pixel, 4);
            }
    }

    std::uint32_t width, height;
    int reads = 0;
};

std::vector<std::uint8_t> all(pictures::BgraRects& stored, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
    stored.readRect(0, 0, width, height, bgra.data());
    return bgra;
}

// Every orientation, read in bands of every kind, gives each stored pixel
// the place the Exif turn gives it; turnBgra agrees.
TEST(TurnedBgraRows, PutEveryPixelWhereItsTurnSays) {
    const std::uint32_t w = 7, h = 5;
    NumberedPicture stored(w, h);
    const std::vector<std::uint8_t> original = all(stored, w, h);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const bool swap = pictures::swapsSides(orientation);
        const std::uint32_t seenWidth = swap ? h : w, seenHeight = swap ? w : h;
        std::vector<std::uint8_t> expected(original.size());
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const pictures::Point p = pictures::turnedPoint(orientation, x, y, w, h);
                std::memcpy(expected.data() + (std::size_t{p.y} * seenWidth + p.x) * 4,
                            original.data() + (std::size_t{y} * w + x) * 4, 4);
            }
        EXPECT_EQ(pictures::turnBgra(original.data(), w, h, orientation), expected);
        // Bands of one row, of two rows (the last one short), and the whole;
        // a band of columns smaller than asked for, and one of all of them.
        for (std::size_t bandBytes : {std::size_t{1}, std::size_t{h * 4 * 3}, std::size_t{1} << 20})
            for (std::uint32_t rows : {1u, 2u, seenHeight}) {
                SCOPED_TRACE(testing::Message() << bandBytes << " band bytes, " << rows << " rows a read");
                pictures::TurnedBgraRows seen(stored, w, h, orientation, bandBytes);
                ASSERT_EQ(seen.width(), seenWidth);
                ASSERT_EQ(seen.height(), seenHeight);
                std::vector<std::uint8_t> got(expected.size());
                for (std::uint32_t top = 0; top < seenHeight; top += rows)
                    seen.read(top, std::min(rows, seenHeight - top), got.data() + std::size_t{top} * seenWidth * 4);
                EXPECT_EQ(got, expected);
            }
    }
}

// A turn by 90 degrees asks the codec once for each band of columns, not
// once for each band of rows the conversion reads.
TEST(TurnedBgraRows, AskForABandOfColumnsOnce) {
    const std::uint32_t w = 100, h = 10;
    for (int orientation : {6, 7}) {
        NumberedPicture stored(w, h);
        pictures::TurnedBgraRows seen(stored, w, h, orientation, std::size_t{h} * 4 * 25);  // 25 columns
        std::vector<std::uint8_t> rows(std::size_t{h} * 4 * 5);
        for (std::uint32_t top = 0; top < w; top += 5) seen.read(top, 5, rows.data());
        EXPECT_EQ(stored.reads, 4) << orientation;
    }
}

}  // namespace
