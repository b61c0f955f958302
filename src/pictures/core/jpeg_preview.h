// The JPEG picture of the preview box, decoded at a reduced size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"
#include "preview_image.h"

namespace pictures {

// Decodes a JPEG at the smallest of libjpeg's scales 1/8 .. 8/8 whose output
// still covers the size the picture is shown at in a boxWidth x boxHeight box.
// The result is always a bottom-up 24-bit DIB of the picture as it is seen:
// turned by its Exif orientation, width and height included. Throws JpegError
// like jpegToBmp(), and PictureTooLarge before decoding when the picture's
// whole-picture buffers (a progressive file's coefficients) need over 256 MiB.
PreviewImage decodeJpegPreview(ByteSource& file, int boxWidth = 200, int boxHeight = 150);
PreviewImage decodeJpegPreview(const std::uint8_t* data, std::size_t size, int boxWidth = 200,
                               int boxHeight = 150);

}  // namespace pictures
