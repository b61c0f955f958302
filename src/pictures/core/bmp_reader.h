// Windows bitmap files read for the preview box: checked, and scaled down as
// they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "byte_source.h"
#include "preview_image.h"

namespace pictures {

// A bitmap file that cannot be shown. Its text is "Bitmap image is not valid".
class BitmapInvalid : public std::runtime_error {
public:
    BitmapInvalid();
};

// Checks a Windows bitmap file and returns its header and pixels as GDI takes
// them, scaled down as they are read to the size the picture is shown at in a
// boxWidth x boxHeight box (in the file's own pixel format; compressed bitmaps
// whole). Throws BitmapInvalid for anything it would not draw safely.
PreviewImage loadBmpPreview(ByteSource& file, int boxWidth, int boxHeight);
// The same for a file in memory, at its full size.
PreviewImage loadBmpPreview(const std::uint8_t* data, std::size_t size);

}  // namespace pictures
