// The size of a picture the system's codecs decode, read from the first bytes
// of its file: PNG, GIF, WebP, TIFF, JPEG XR and HEIF, told apart by their
// signatures as the codecs tell them, whatever the file's extension says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pictures {

enum class HeaderFormat { Png, Gif, Webp, Tiff, JpegXr, Heif };

struct HeaderSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    HeaderFormat format = HeaderFormat::Png;
    // How the stored pixels are turned to be seen, in Exif's numbering
    // (exif.h): a TIFF's or a JPEG XR's Orientation tag, a HEIF picture's
    // rotation and mirror properties; 1 where the file says nothing.
    int orientation = 1;
};

// Width and height as the pixels are stored (before the orientation), and
// the format. None for another format, a header cut short, a size of zero,
// a TIFF or JPEG XR whose first directory lies beyond the bytes given, or a
// HEIF whose primary picture's size is not among them.
std::optional<HeaderSize> systemPictureSize(const std::uint8_t* head, std::size_t size);

}  // namespace pictures
