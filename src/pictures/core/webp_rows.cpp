// WebP through libwebp: lossy, lossless, with alpha, and the first frame of an
// animation (the later frames are never read), on the canvas the file
// declares, which is transparent outside the frame. The file is fed to the
// library's incremental decoder a piece at a time; the preview is decoded
// scaled to the size it is shown at.
//
// The conversion decodes straight into the bitmap's own layout (an opaque
// picture: blue, green, red rows bottom-up at the bitmap's padded stride),
// and each piece of the file's rows that the decoder has finished is written
// out on a second thread while the decoder goes on, its pages given back once
// written: libwebp decodes into nothing smaller than a whole frame, but only
// the rows between the decoder and the writer are ever resident. (A lossless
// picture is still held whole inside libwebp, whose backward references may
// reach any earlier pixel; a lossy one with alpha holds its alpha plane.)
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "bmp_layout.h"
#include "decoded_rows.h"
#include "linked_decoders.h"
#include "second_thread.h"

namespace pictures {
namespace {

constexpr std::size_t kHeadBytes = 64 << 10;
// The file is fed to the decoder in pieces sized so that each gives about
// kRowBytesPerPiece of decoded rows (the rows held at a time), between
// kLeastPiece and kMostPiece bytes.
constexpr std::size_t kRowBytesPerPiece = std::size_t{2} << 20;
constexpr std::size_t kFirstPiece = 16 << 10;
constexpr std::size_t kLeastPiece = 1 << 10;
constexpr std::size_t kMostPiece = 1 << 20;
// Rows of a picture with transparency are composed into bands of this size.
constexpr std::size_t kBandBytes = std::size_t{2} << 20;

std::uint32_t le24(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }
std::uint32_t le32(const std::uint8_t* p) { return le24(p) | std::uint32_t{p[3]} << 24; }

class WebpRows : public RowDecoder {
public:
    explicit WebpRows(ByteSource& file) : file_(file) { readHeaders(); }

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    bool inOrder() const override { return true; }
    // The conversion holds the frame whole.
    std::uint64_t maxPixels() const override { return kMaxDecodedPixels; }

    bool writesBitmap() const override { return true; }

    void writeBitmap(const BitmapTarget& target) override {
        if (animated_ || hasAlpha_) writeComposed(target);
        else writeOpaque(target);
    }

    bool next(RowPlace& place, std::uint8_t* bgra) override {
        if (row_ == height_) return false;
        if (!frame_) {
            // Not cleared first: the decoder writes every pixel of the frame.
            frame_.reset(new std::uint8_t[std::size_t{frameWidth_} * frameHeight_ * 4]);
            decode(frame_.get(), frameWidth_, frameHeight_, false);
        }
        const bool inFrame = row_ >= top_ && row_ - top_ < frameHeight_;
        // Transparent where the frame does not reach.
        if (!inFrame || frameWidth_ != width_) std::memset(bgra, 0, std::size_t{width_} * 4);
        if (inFrame)
            std::memcpy(bgra + std::size_t{left_} * 4, frame_.get() + std::size_t{row_ - top_} * frameWidth_ * 4,
                        std::size_t{frameWidth_} * 4);
        place = RowPlace{row_++, 0, 1};
        return true;
    }

    void restart() override {
        row_ = 0;
        frame_.reset();
    }

    std::vector<std::uint8_t> scaled(std::uint32_t width, std::uint32_t height) override {
        std::vector<std::uint8_t> out(std::size_t{width} * height * 4, 0);
        // The frame's place on the scaled canvas.
        auto scale = [](std::uint32_t v, std::uint32_t to, std::uint32_t from) {
            return static_cast<std::uint32_t>((std::uint64_t{v} * to + from / 2) / from);
        };
        const std::uint32_t left = std::min(scale(left_, width, width_), width - 1);
        const std::uint32_t top = std::min(scale(top_, height, height_), height - 1);
        const std::uint32_t w = std::clamp<std::uint32_t>(scale(frameWidth_, width, width_), 1, width - left);
        const std::uint32_t h = std::clamp<std::uint32_t>(scale(frameHeight_, height, height_), 1, height - top);
        std::vector<std::uint8_t> frame(std::size_t{w} * h * 4);
        decode(frame.data(), w, h, true);
        for (std::uint32_t y = 0; y < h; ++y)
            std::memcpy(out.data() + (std::size_t{top + y} * width + left) * 4, frame.data() + std::size_t{y} * w * 4,
                        std::size_t{w} * 4);
        return out;
    }

private:
    void readHeaders() {
        std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(file_.size(), kHeadBytes)));
        file_.rewind();
        head.resize(readFully(head.data(), head.size()));
        WebPBitstreamFeatures features{};
        if (WebPGetFeatures(head.data(), head.size(), &features) != VP8_STATUS_OK)
            throw PictureDamaged("not a WebP picture");
        width_ = static_cast<std::uint32_t>(features.width);
        height_ = static_cast<std::uint32_t>(features.height);
        hasAlpha_ = features.has_alpha != 0;
        animated_ = features.has_animation != 0;
        checkPictureSize(width_, height_, kMaxDecodedPixels);
        frameWidth_ = width_;
        frameHeight_ = height_;
        payloadSize_ = file_.size();
        if (features.has_animation) findFirstFrame();
    }

    // The chunks after the RIFF header, passed over up to the first ANMF,
    // whose header places the frame and whose payload is the frame's picture.
    void findFirstFrame() {
        file_.rewind();
        file_.skip(12);
        std::uint64_t position = 12;
        std::uint8_t chunk[8 + 16];
        for (;;) {
            if (readFully(chunk, 8) != 8) throw PictureDamaged("the animation has no frame");
            const std::uint32_t size = le32(chunk + 4);
            if (std::memcmp(chunk, "ANMF", 4) == 0) {
                if (size < 16 || readFully(chunk + 8, 16) != 16) throw PictureDamaged("a damaged frame");
                left_ = le24(chunk + 8) * 2;
                top_ = le24(chunk + 11) * 2;
                frameWidth_ = le24(chunk + 14) + 1;
                frameHeight_ = le24(chunk + 17) + 1;
                if (left_ + std::uint64_t{frameWidth_} > width_ || top_ + std::uint64_t{frameHeight_} > height_)
                    throw PictureDamaged("the frame lies outside the picture");
                payloadStart_ = position + 8 + 16;
                payloadSize_ = size - 16;
                return;
            }
            const std::uint64_t padded = std::uint64_t{size} + (size & 1);
            file_.skip(padded);
            position += 8 + padded;
            if (position >= file_.size()) throw PictureDamaged("the animation has no frame");
        }
    }

    std::size_t readFully(std::uint8_t* buffer, std::size_t count) {
        std::size_t total = 0;
        while (total < count) {
            const std::size_t got = file_.read(buffer + total, count - total);
            if (got == 0) break;
            total += got;
        }
        return total;
    }

    struct Decoder {
        WebPIDecoder* d;
        ~Decoder() { WebPIDelete(d); }
    };

    // Decodes the frame with config, its payload read a piece at a time and
    // handed to the incremental decoder; rowsDone(n) is called whenever the
    // first n rows of the output (rowBytes each) have become final.
    template <class RowsDone>
    void stream(WebPDecoderConfig& config, std::uint32_t outWidth, std::uint32_t outHeight, std::size_t rowBytes,
                RowsDone rowsDone) {
        config.output.is_external_memory = 1;
        // Decoded on this thread alone: libwebp's own second thread (filtering
        // each row while the next is parsed) hands over every row, which on a
        // busy machine costs more than it gains.
        config.options.use_threads = 0;
        Decoder decoder{WebPIDecode(nullptr, 0, &config)};
        if (!decoder.d) throw PictureTooLarge();
        file_.rewind();
        file_.skip(payloadStart_);
        // The decoder keeps what it still needs of the payload (a lossy
        // picture's first partition and the rest of the piece it is in).
        std::vector<std::uint8_t> data(kMostPiece);
        std::uint64_t left = payloadSize_;
        std::size_t piece = kFirstPiece;
        std::uint32_t finished = 0;
        VP8StatusCode status = VP8_STATUS_SUSPENDED;
        while (left != 0 && status == VP8_STATUS_SUSPENDED) {
            const std::size_t got =
                file_.read(data.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, piece)));
            if (got == 0) break;
            left -= got;
            status = WebPIAppend(decoder.d, data.data(), got);
            int rows = 0;
            WebPIDecodedArea(decoder.d, nullptr, nullptr, nullptr, &rows);
            const auto done = static_cast<std::uint32_t>(std::clamp(rows, 0, static_cast<int>(outHeight)));
            if (done > finished) {
                const std::size_t made = (done - finished) * rowBytes;
                piece = std::clamp<std::size_t>(
                    static_cast<std::size_t>(std::uint64_t{got} * kRowBytesPerPiece / std::max<std::size_t>(made, 1)),
                    kLeastPiece, kMostPiece);
                finished = done;
                rowsDone(done);
            } else {
                piece = std::min(piece * 2, kMostPiece);
            }
            if (progress) progress();
        }
        if (status == VP8_STATUS_OUT_OF_MEMORY) throw PictureTooLarge();
        if (status != VP8_STATUS_OK) throw PictureDamaged("the WebP picture is damaged or cut short");
        int decodedWidth = 0, decodedHeight = 0;
        WebPIDecodedArea(decoder.d, nullptr, nullptr, &decodedWidth, &decodedHeight);
        if (static_cast<std::uint32_t>(decodedWidth) != outWidth ||
            static_cast<std::uint32_t>(decodedHeight) != outHeight || finished != outHeight)
            throw PictureDamaged("the frame's size differs from its header");
    }

    static WebPDecoderConfig configFor(WEBP_CSP_MODE mode, std::uint8_t* out, std::size_t stride, std::size_t size) {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) throw PictureDamaged("libwebp version mismatch");
        config.output.colorspace = mode;
        config.output.u.RGBA.rgba = out;
        config.output.u.RGBA.stride = static_cast<int>(stride);
        config.output.u.RGBA.size = size;
        return config;
    }

    // The frame decoded into out (width x height BGRA; the frame's own size, or
    // scaled to it).
    void decode(std::uint8_t* out, std::uint32_t width, std::uint32_t height, bool scaledOutput) {
        const std::size_t rowBytes = std::size_t{width} * 4;
        WebPDecoderConfig config = configFor(MODE_BGRA, out, rowBytes, rowBytes * height);
        if (scaledOutput) {
            config.options.use_scaling = 1;
            config.options.scaled_width = static_cast<int>(width);
            config.options.scaled_height = static_cast<int>(height);
        }
        stream(config, width, height, rowBytes, [](std::uint32_t) {});
    }

    // An opaque still picture: decoded bottom-up into the bitmap's rows, each
    // piece of finished rows written with one call.
    void writeOpaque(const BitmapTarget& target) {
        const auto stride = static_cast<std::size_t>(detail::dibStride(width_, 24));
        const std::size_t padding = stride - std::size_t{width_} * 3;
        const std::size_t size = stride * height_;
        const std::unique_ptr<FrameMemory> memory = target.memory(size);
        std::uint8_t* const rows = memory->data();
        WebPDecoderConfig config = configFor(MODE_BGR, rows, stride, size);
        config.options.flip = 1;
        detail::SecondThread writer;  // after the memory: stops before it goes
        std::uint32_t written = 0;
        stream(config, width_, height_, stride, [&](std::uint32_t done) {
            // Picture rows written..done-1 lie, bottom-up, at [begin, end).
            const std::size_t begin = (height_ - done) * stride, end = (height_ - written) * stride;
            if (padding != 0)
                for (std::size_t row = begin; row < end; row += stride) std::memset(rows + row + stride - padding, 0, padding);
            writer.run([&target, &memory, begin, end] {
                target.sink.writeAt(kBgraBitmapPixelsOffset + begin, memory->data() + begin, end - begin);
                memory->doneFrom(begin);
            });
            written = done;
        });
        writer.finish();
    }

    // A picture with transparency, or an animation's first frame on its
    // canvas: the frame decoded top-down as blue, green, red, alpha, its
    // finished rows composed over the background into bands of the bitmap's
    // rows, written on the second thread while the next band is made.
    void writeComposed(const BitmapTarget& target) {
        const auto stride = static_cast<std::size_t>(detail::dibStride(width_, 24));
        const std::size_t frameRowBytes = std::size_t{frameWidth_} * 4;
        const std::unique_ptr<FrameMemory> memory = target.memory(frameRowBytes * frameHeight_);
        const std::uint8_t* const frame = memory->data();
        WebPDecoderConfig config = configFor(MODE_BGRA, memory->data(), frameRowBytes, memory->size());

        // A row of the background alone, for the canvas outside the frame.
        std::vector<std::uint8_t> background(std::size_t{width_} * 3);
        for (std::uint32_t x = 0; x < width_; ++x) {
            background[x * 3] = static_cast<std::uint8_t>(target.background >> 16);
            background[x * 3 + 1] = static_cast<std::uint8_t>(target.background >> 8);
            background[x * 3 + 2] = static_cast<std::uint8_t>(target.background);
        }
        const auto bandRows = static_cast<std::uint32_t>(std::clamp<std::size_t>(kBandBytes / stride, 1, height_));
        std::vector<std::uint8_t> bands[2];
        for (auto& band : bands) band.assign(std::size_t{bandRows} * stride, 0);  // padding stays zero
        detail::SecondThread writer;  // after the buffers and the memory
        int current = 0;
        std::uint32_t next = 0;  // the next row of the canvas to compose
        // Composes the canvas's rows up to end (those of the frame decoded).
        auto composeUpTo = [&](std::uint32_t end) {
            for (; next < end; ++next) {
                const std::uint32_t bandTop = next / bandRows * bandRows;
                const std::uint32_t count = std::min(bandRows, height_ - bandTop);
                // Bottom-up: the band's last row comes first in the file.
                std::uint8_t* row = bands[current].data() + std::size_t{count - 1 - (next - bandTop)} * stride;
                std::memcpy(row, background.data(), background.size());
                if (next >= top_ && next - top_ < frameHeight_)
                    composeOver(frame + std::size_t{next - top_} * frameRowBytes, row + std::size_t{left_} * 3,
                                frameWidth_, target.background);
                if (next + 1 == bandTop + count) {
                    const std::uint8_t* band = bands[current].data();
                    writer.run([&target, band, offset = std::uint64_t{height_ - bandTop - count} * stride,
                                bytes = count * stride] { target.sink.writeAt(kBgraBitmapPixelsOffset + offset, band, bytes); });
                    current ^= 1;
                }
            }
        };
        composeUpTo(top_);
        stream(config, frameWidth_, frameHeight_, frameRowBytes, [&](std::uint32_t done) {
            composeUpTo(top_ + done);
            memory->doneBefore(done * frameRowBytes);
        });
        composeUpTo(height_);
        writer.finish();
    }

    ByteSource& file_;
    std::uint32_t width_ = 0, height_ = 0;  // the canvas
    bool hasAlpha_ = false, animated_ = false;
    std::uint32_t left_ = 0, top_ = 0, frameWidth_ = 0, frameHeight_ = 0;
    std::uint64_t payloadStart_ = 0, payloadSize_ = 0;
    std::unique_ptr<std::uint8_t[]> frame_;  // the frame decoded whole for the conversion
    std::uint32_t row_ = 0;
};

}  // namespace

std::unique_ptr<RowDecoder> openWebpRows(ByteSource& file) { return std::make_unique<WebpRows>(file); }

}  // namespace pictures
