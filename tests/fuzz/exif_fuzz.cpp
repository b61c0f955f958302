// libFuzzer target: arbitrary bytes as the payload of an APP1 segment, read
// by the Exif orientation reader on its own and inside a small JPEG through
// the conversion and the preview, which must turn the picture as it says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/core/exif.h"
#include "pictures/core/jpeg_convert.h"
#include "pictures/core/jpeg_preview.h"
#include "support/picture_files.h"

namespace {

constexpr int kWidth = 24, kHeight = 16;

// A small colour JPEG, made once.
const std::vector<std::uint8_t>& plainJpeg() {
    static const std::vector<std::uint8_t> jpeg = [] {
        support::Picture picture{kWidth, kHeight, 3, std::vector<std::uint8_t>(kWidth * kHeight * 3)};
        for (std::size_t i = 0; i < picture.samples.size(); ++i) picture.samples[i] = static_cast<std::uint8_t>(i * 7);
        return support::encodeJpeg(picture);
    }();
    return jpeg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = pictures::exifOrientation(data, size);
    if (orientation < 1 || orientation > 8) __builtin_trap();
    if (size > 65533) return 0;  // more than one segment holds

    const std::vector<std::uint8_t>& plain = plainJpeg();
    std::vector<std::uint8_t> jpeg(plain.begin(), plain.begin() + 2);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xE1);
    jpeg.push_back(static_cast<std::uint8_t>((size + 2) >> 8));
    jpeg.push_back(static_cast<std::uint8_t>(size + 2));
    jpeg.insert(jpeg.end(), data, data + size);
    jpeg.insert(jpeg.end(), plain.begin() + 2, plain.end());

    // The segment is the file's only one: the picture is turned as it says.
    const bool swap = pictures::swapsSides(orientation);
    const std::uint32_t width = swap ? kHeight : kWidth, height = swap ? kWidth : kHeight;
    pictures::VectorSink sink;
    const pictures::ConvertResult result = pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
    if (result.width != width || result.height != height || sink.bytes().size() != result.fileSize)
        __builtin_trap();
    const pictures::PreviewImage preview = pictures::decodeJpegPreview(jpeg.data(), jpeg.size());
    if (preview.width != static_cast<int>(width) || preview.height != static_cast<int>(height) ||
        preview.dibWidth != preview.width || preview.dibHeight != preview.height)
        __builtin_trap();
    return 0;
}
