#include "linked_decoders.h"

#include <cstring>

namespace pictures {

LinkedFormat linkedFormatOf(const std::uint8_t* head, std::size_t size) {
    auto starts = [&](std::size_t offset, const char* text) {
        const std::size_t n = std::strlen(text);
        return offset + n <= size && std::memcmp(head + offset, text, n) == 0;
    };
    if (starts(0, "\x89PNG\r\n\x1A\n")) return LinkedFormat::Png;
    if (starts(0, "GIF87a") || starts(0, "GIF89a")) return LinkedFormat::Gif;
    if (starts(0, "RIFF") && starts(8, "WEBP")) return LinkedFormat::Webp;
    return LinkedFormat::None;
}

std::unique_ptr<DecodedPicture> openLinkedPicture(ByteSource& file) {
    std::uint8_t head[16] = {};
    file.rewind();
    std::size_t got = 0;
    while (got < sizeof head) {
        const std::size_t n = file.read(head + got, sizeof head - got);
        if (n == 0) break;
        got += n;
    }
    file.rewind();
    switch (linkedFormatOf(head, got)) {
    case LinkedFormat::Png: return std::make_unique<DecodedPicture>(openPngRows(file));
    case LinkedFormat::Gif: return std::make_unique<DecodedPicture>(openGifRows(file));
    case LinkedFormat::Webp: return std::make_unique<DecodedPicture>(openWebpRows(file));
    case LinkedFormat::None: break;
    }
    return nullptr;
}

}  // namespace pictures
