// The size of a picture the system's codecs decode, read from the first bytes
// of its file: PNG, GIF, WebP and TIFF, told apart by their signatures as the
// codecs tell them, whatever the file's extension says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pictures {

struct HeaderSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Width and height as the pixels are stored (and as the system's codecs hand
// them over: none of these formats is turned on the way). None for another
// format (HEIF, JPEG XR), a header cut short, a size of zero, or a TIFF whose
// first directory lies beyond the bytes given.
std::optional<HeaderSize> systemPictureSize(const std::uint8_t* head, std::size_t size);

}  // namespace pictures
