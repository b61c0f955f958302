/*
 * Turns a stored BGRA picture into the orientation it is seen at. TurnedBgraRows answers each row
 * request from stored_: with the sides kept, it reads the matching stored rows in one readRect and
 * then reverses their order, their pixels or both in place. With the sides swapped, it keeps a
 * band of whole stored columns, read again only when a request reaches outside it, and gathers
 * each seen row from one of its columns. turnBgra turns a whole picture in memory, a pixel at a
 * time, through turnedPoint.
 */
#include "turned_bgra.h"

#include <algorithm>
#include <cstring>

#include "exif.h"

namespace pictures {

// swap_ comes from the orientation after the out-of-range check, so a bad value never swaps the
// sides.
TurnedBgraRows::TurnedBgraRows(BgraRects& stored, std::uint32_t width, std::uint32_t height, int orientation,
                               std::size_t bandBytes)
    : stored_(stored),
      width_(width),
      height_(height),
      orientation_(orientation >= 1 && orientation <= 8 ? orientation : kOrientationNormal),
      swap_(swapsSides(orientation_)),
      bandBytes_(bandBytes) {}

void TurnedBgraRows::read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) {
    if (count == 0) return;
    if (!swap_) {
        // Rows as stored, in the other order (3, 4) or mirrored (2, 3).
        const bool upsideDown = orientation_ == 3 || orientation_ == 4;
        const bool mirrored = orientation_ == 2 || orientation_ == 3;
        const std::size_t rowBytes = std::size_t{width_} * 4;
        // Upside down, with height 100, top 10 and count 5, stored rows 85..89 are read; reversed,
        // they give seen rows 10..14.
        stored_.readRect(0, upsideDown ? height_ - top - count : top, width_, count, bgra);
        if (upsideDown)
            for (std::uint32_t j = 0; j < count / 2; ++j)
                std::swap_ranges(bgra + j * rowBytes, bgra + (j + 1) * rowBytes, bgra + (count - 1 - j) * rowBytes);
        if (mirrored)
            for (std::uint32_t j = 0; j < count; ++j) {
                auto* row = reinterpret_cast<std::uint8_t(*)[4]>(bgra + j * rowBytes);
                // The row is viewed as 4-byte pixels so that reverse moves whole pixels, not
                // bytes.
                std::reverse(row, row + width_);
            }
        return;
    }
    // Each row seen is a stored column: left to right for 5 and 6, right to
    // left for 7 and 8; its pixels are that column top-down (5, 8) or
    // bottom-up (6, 7).
    const bool fromLeft = orientation_ == 5 || orientation_ == 6;
    const bool downward = orientation_ == 5 || orientation_ == 8;
    const std::uint32_t lo = fromLeft ? top : width_ - top - count;
    const std::uint32_t hi = lo + count;
    if (lo < bandLeft_ || hi > bandLeft_ + bandColumns_) {
        // The band holds as many whole columns as fit in bandBytes, but at least count and at most
        // width.
        const std::uint32_t columns = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(bandBytes_ / (std::size_t{height_} * 4), count, width_));
        // The band grows in the direction the later requests move: rightward from lo when reading
        // from the left, leftward ending at hi otherwise.
        bandLeft_ = fromLeft ? lo : (hi > columns ? hi - columns : 0);
        bandColumns_ = std::min(columns, width_ - bandLeft_);
        band_.resize(std::size_t{bandColumns_} * height_ * 4);
        stored_.readRect(bandLeft_, 0, bandColumns_, height_, band_.data());
    }
    const std::size_t shownWidth = height_;
    for (std::uint32_t j = 0; j < count; ++j) {
        const std::uint32_t seenRow = top + j;
        // For example, with width 50, top 0, count 10 and reading from the right, lo is 40 and
        // seen row 0 is stored column 49.
        const std::uint32_t column = (fromLeft ? seenRow : width_ - 1 - seenRow) - bandLeft_;
        std::uint8_t* out = bgra + j * shownWidth * 4;
        const std::uint8_t* in = band_.data() + std::size_t{column} * 4;
        for (std::uint32_t y = 0; y < height_; ++y, in += std::size_t{bandColumns_} * 4)
            std::memcpy(out + std::size_t{downward ? y : height_ - 1 - y} * 4, in, 4);
    }
}

std::vector<std::uint8_t> turnBgra(const std::uint8_t* bgra, std::uint32_t width, std::uint32_t height,
                                   int orientation) {
    std::vector<std::uint8_t> turned(std::size_t{width} * height * 4);
    // The output stride uses the seen width; the total size is the same as the input's.
    const std::uint32_t shownWidth = swapsSides(orientation) ? height : width;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Point p = turnedPoint(orientation, x, y, width, height);
            std::memcpy(turned.data() + (std::size_t{p.y} * shownWidth + p.x) * 4,
                        bgra + (std::size_t{y} * width + x) * 4, 4);
        }
    return turned;
}

}  // namespace pictures
