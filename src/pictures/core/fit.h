// Fitting a picture into the preview box, and the rule by which a picture
// shown smaller takes its pixels.
#pragma once

#include <cstdint>

namespace pictures {

// The preview box in the window's client area: 200 x 150 at 283, 9 at 96 dpi.
struct PreviewBox {
    int left;
    int top;
    int width;
    int height;
};
constexpr PreviewBox kPreviewBox{283, 9, 200, 150};

// Where a picture of w x h is drawn in the preview box.
struct Fit {
    int left;
    int top;
    int width;
    int height;
    bool stretch;
};

Fit fitPreview(int w, int h, const PreviewBox& box = kPreviewBox);

// The size shown for a picture of that many pixels in a boxWidth x boxHeight
// box, by the same rule as fitPreview() (which is this for 200 x 150).
struct FitSize {
    int width;
    int height;
    bool stretch;
};

FitSize fitInBox(int w, int h, int boxWidth, int boxHeight);

namespace detail {

// The picture's pixel (or line) that stands for pixel i of count when outCount
// of them are shown as count: the one at the middle of its part.
inline std::uint64_t middleSource(std::uint64_t i, std::uint64_t count, std::uint64_t outCount) {
    return (2 * i + 1) * outCount / (2 * count);
}

}  // namespace detail

}  // namespace pictures
