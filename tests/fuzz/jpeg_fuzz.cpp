// libFuzzer target: arbitrary bytes through the JPEG conversion, the JPEG
// preview and the bitmap check. Only this program's own exceptions are
// expected; anything else (a crash, a sanitizer report, another exception)
// is a finding.
#include <cstddef>
#include <cstdint>

#include "pictures/core/exif.h"
#include "pictures/core/jpeg_convert.h"
#include "pictures/core/bmp_reader.h"
#include "pictures/core/jpeg_preview.h"

namespace {

// Keeps and counts what it is given and checks that writes and reads stay
// inside the file the bitmap header announced. Reads back when asked to, as
// the program's file does: a turned photo is then staged in the file's place.
class CheckingSink : public pictures::VectorSink {
public:
    explicit CheckingSink(bool readsBack) : readsBack_(readsBack) {}
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (offset == 0 && size >= 6) {
            const auto* p = static_cast<const std::uint8_t*>(data);
            announced_ = p[2] | (p[3] << 8) | (p[4] << 16) | (std::uint64_t{p[5]} << 24);
        }
        if (announced_ == 0 || offset + size > announced_) __builtin_trap();
        written_ += size;
        VectorSink::writeAt(offset, data, size);
    }
    bool readsBack() const override { return readsBack_; }
    void readAt(std::uint64_t offset, void* data, std::size_t size) override {
        if (!readsBack_ || offset + size > bytes().size()) __builtin_trap();
        VectorSink::readAt(offset, data, size);
    }
    std::uint64_t written() const { return written_; }
    std::uint64_t announced() const { return announced_; }

private:
    bool readsBack_;
    std::uint64_t announced_ = 0;
    std::uint64_t written_ = 0;
};

// The conversion writes the whole bitmap, so pictures with more pixels than
// this skip it (decoding them is correct but slow and would starve the
// fuzzer); a megapixel still spans several output bands. The size check from
// the header and the preview, which scales rows down as they come, take every
// picture, however large it says it is.
constexpr std::uint64_t kMaxConvertedPixels = std::uint64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        pictures::loadBmpPreview(data, size);
    } catch (const pictures::BitmapInvalid&) {
    }

    pictures::JpegInfo info;
    try {
        info = pictures::readJpegInfo(data, size);
    } catch (const pictures::JpegError&) {
        return 0;
    }

    for (const bool quantize : {false, true}) {
        if (quantize && info.components != 3) continue;  // only colour has a quantized form
        pictures::ConvertOptions options;
        options.quantizeColour = quantize;
        std::uint64_t planned = 0;
        try {
            planned = pictures::bitmapFileSize(data, size, options);
        } catch (const pictures::JpegError&) {
        } catch (const pictures::PictureTooLarge&) {
        }
        if (std::uint64_t{info.width} * info.height > kMaxConvertedPixels) continue;
        try {
            CheckingSink sink(false);
            const pictures::ConvertResult result = pictures::jpegToBmp(data, size, sink, options);
            // Every byte of the announced file is written exactly once, and the
            // header told its size beforehand.
            if (sink.written() != result.fileSize || sink.announced() != result.fileSize ||
                planned != result.fileSize || sink.bytes().size() != result.fileSize)
                __builtin_trap();
            // As the program converts, into a file that reads back: the same
            // file, a turned photo's pixels staged in place first.
            if (pictures::swapsSides(info.orientation)) {
                CheckingSink staged(true);
                pictures::jpegToBmp(data, size, staged, options);
                if (staged.bytes() != sink.bytes() ||
                    staged.written() != result.fileSize + (result.fileSize - (result.bitsPerPixel == 8 ? 1078 : 54)))
                    __builtin_trap();
            }
        } catch (const pictures::JpegError&) {
        } catch (const pictures::PictureTooLarge&) {
        }
    }
    try {
        const pictures::PreviewImage preview = pictures::decodeJpegPreview(data, size);
        // Never more than the box, whatever the picture says.
        if (preview.dibWidth < 1 || preview.dibWidth > 200 || preview.dibHeight < 1 ||
            preview.dibHeight > 150)
            __builtin_trap();
        if (preview.bits.size() != static_cast<std::size_t>((preview.dibWidth * 3 + 3) / 4 * 4) *
                                       static_cast<std::size_t>(preview.dibHeight))
            __builtin_trap();
    } catch (const pictures::JpegError&) {
    } catch (const pictures::PictureTooLarge&) {
    }
    return 0;
}
