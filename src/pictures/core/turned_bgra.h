// Pictures of the system's codecs whose file says how to turn them (a TIFF's
// or a JPEG XR's Orientation tag, a HEIF's rotation): their rows as they are
// seen, read from the stored picture a rectangle at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bgra_bitmap.h"

namespace pictures {

// A picture that gives any rectangle of itself: the pixels of columns
// left .. left + columns - 1 of rows top .. top + rows - 1, top-down, columns * 4
// bytes a row (blue, green, red, alpha). Implementations throw on failure.
struct BgraRects {
    virtual ~BgraRects() = default;
    virtual void readRect(std::uint32_t left, std::uint32_t top, std::uint32_t columns, std::uint32_t rows,
                          std::uint8_t* bgra) = 0;
};

// The rows, top-down, of a width x height stored picture turned by
// orientation (Exif's numbering, 1..8; anything else reads as 1). A turn by
// 90 degrees reads the stored picture a band of whole columns at a time, of
// about bandBytes (at least the columns asked for): the codec is asked once
// for each such band.
class TurnedBgraRows : public BgraRows {
public:
    TurnedBgraRows(BgraRects& stored, std::uint32_t width, std::uint32_t height, int orientation,
                   std::size_t bandBytes = std::size_t{16} << 20);

    // As seen: width and height swap for 5..8.
    std::uint32_t width() const { return swap_ ? height_ : width_; }
    std::uint32_t height() const { return swap_ ? width_ : height_; }

    void read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) override;

private:
    BgraRects& stored_;
    std::uint32_t width_, height_;  // as stored
    int orientation_;
    bool swap_;
    std::size_t bandBytes_;
    std::vector<std::uint8_t> band_;  // stored columns bandLeft_ .. of every row
    std::uint32_t bandLeft_ = 0;
    std::uint32_t bandColumns_ = 0;
};

// A top-down BGRA picture of width x height (a preview's pixels) turned by
// orientation.
std::vector<std::uint8_t> turnBgra(const std::uint8_t* bgra, std::uint32_t width, std::uint32_t height,
                                   int orientation);

}  // namespace pictures
