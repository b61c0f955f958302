// libFuzzer target: arbitrary bytes as the head of a picture the system's
// codecs decode. The reader must stay inside the bytes (the sanitizers see to
// that), give a size only when both sides are there, and an orientation
// of Exif's eight.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pictures/core/header_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<pictures::HeaderSize> found = pictures::systemPictureSize(data, size);
    if (found && (found->width == 0 || found->height == 0)) __builtin_trap();
    if (found && (found->orientation < 1 || found->orientation > 8)) __builtin_trap();
    return 0;
}
