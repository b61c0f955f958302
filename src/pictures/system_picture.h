// The formats the program reads besides JPEG and BMP: PNG, GIF and WebP
// decoded by the libraries linked in (streamed, bounded, the preview decoded
// at its shown size), whatever else the list holds (TIFF, JPEG XR, HEIF)
// through the system's codecs behind a check of the header. Errors carry the
// user's message, naming the file: damaged, too large (with its size), no
// codec on this system, or "Cannot open file".
#pragma once

#include "pictures/core/fit.h"
#include "pictures/core/jpeg_convert.h"
#include "pictures/core/preview_image.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pictures {

// The preview of the picture at path, decoded at the size it is shown at in
// the box, its transparency over the desktop's background colour. One that
// takes more than half a second shows the wait cursor (ui::BusyWork).
PreviewImage loadSystemPreview(const std::string& path, const PreviewBox& box);

// Writes the 24-bit bitmap file of the picture at path to sink, band by band,
// its transparency over the desktop's colour. fileFits is asked, before any
// pixel is decoded, whether a bitmap of that many bytes can be written (false:
// "Stream write error"); onProgress runs after each band.
ConvertResult convertSystemPicture(const std::string& path, RandomAccessSink& sink,
                                   const std::function<bool(std::uint64_t)>& fileFits,
                                   const std::function<void()>& onProgress);

}  // namespace pictures
