#include "fit.h"

#include <algorithm>

namespace pictures {

FitSize fitInBox(int w, int h, int boxWidth, int boxHeight) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    boxWidth = std::max(boxWidth, 0);
    boxHeight = std::max(boxHeight, 0);
    if (w <= boxWidth && h <= boxHeight) return {w, h, false};
    // A picture with no width but too tall has no aspect ratio to keep: it is
    // shown as a zero-width column of the box's height (nothing is drawn).
    if (w == 0 || boxWidth == 0) return {0, boxHeight, true};
    // Aspect ratios as whole percentages (height per 100 of width).
    const std::int64_t ratio = std::int64_t{h} * 100 / w;
    const std::int64_t boxRatio = std::int64_t{boxHeight} * 100 / boxWidth;
    if (ratio == boxRatio) return {boxWidth, boxHeight, true};
    if (ratio < boxRatio) return {boxWidth, static_cast<int>(ratio * boxWidth / 100), true};
    return {static_cast<int>(std::int64_t{boxHeight} * 100 / ratio), boxHeight, true};
}

Fit fitPreview(int w, int h, const PreviewBox& box) {
    const FitSize size = fitInBox(w, h, box.width, box.height);
    return {box.left + (box.width - size.width) / 2, box.top + (box.height - size.height) / 2, size.width,
            size.height, size.stretch};
}

}  // namespace pictures
