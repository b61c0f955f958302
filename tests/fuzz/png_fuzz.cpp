// libFuzzer target: arbitrary bytes as a PNG file, decoded as the program
// decodes it (linked_picture_fuzz.h says what is checked).
#include "linked_picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return linked_fuzz::check(pictures::LinkedFormat::Png, data, size);
}
