// WebP through libwebp: lossy, lossless, with alpha, and the first frame of an
// animation (the later frames are never read), on the canvas the file
// declares, which is transparent outside the frame. The file is fed to the
// library's incremental decoder a piece at a time; the preview is decoded
// scaled to the size it is shown at.
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "decoded_rows.h"
#include "linked_decoders.h"

namespace pictures {
namespace {

constexpr std::size_t kHeadBytes = 64 << 10;
constexpr std::size_t kPieceBytes = 64 << 10;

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

    // The frame decoded into out (width x height BGRA; the frame's own size, or
    // scaled to it), its payload fed to the decoder a piece at a time.
    void decode(std::uint8_t* out, std::uint32_t width, std::uint32_t height, bool scaledOutput) {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) throw PictureDamaged("libwebp version mismatch");
        config.output.colorspace = MODE_BGRA;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = out;
        config.output.u.RGBA.stride = static_cast<int>(width * 4);
        config.output.u.RGBA.size = std::size_t{width} * height * 4;
        if (scaledOutput) {
            config.options.use_scaling = 1;
            config.options.scaled_width = static_cast<int>(width);
            config.options.scaled_height = static_cast<int>(height);
        }
        struct Decoder {
            WebPIDecoder* d;
            ~Decoder() { WebPIDelete(d); }
        } decoder{WebPIDecode(nullptr, 0, &config)};
        if (!decoder.d) throw PictureTooLarge();
        file_.rewind();
        file_.skip(payloadStart_);
        std::vector<std::uint8_t> piece(kPieceBytes);
        std::uint64_t left = payloadSize_;
        VP8StatusCode status = VP8_STATUS_SUSPENDED;
        while (left != 0 && status == VP8_STATUS_SUSPENDED) {
            const std::size_t got =
                file_.read(piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size())));
            if (got == 0) break;
            left -= got;
            status = WebPIAppend(decoder.d, piece.data(), got);
            if (progress) progress();
        }
        if (status == VP8_STATUS_OUT_OF_MEMORY) throw PictureTooLarge();
        if (status != VP8_STATUS_OK) throw PictureDamaged("the WebP picture is damaged or cut short");
        int decodedWidth = 0, decodedHeight = 0;
        WebPIDecodedArea(decoder.d, nullptr, nullptr, &decodedWidth, &decodedHeight);
        if (static_cast<std::uint32_t>(decodedWidth) != width || static_cast<std::uint32_t>(decodedHeight) != height)
            throw PictureDamaged("the frame's size differs from its header");
    }

    ByteSource& file_;
    std::uint32_t width_ = 0, height_ = 0;  // the canvas
    std::uint32_t left_ = 0, top_ = 0, frameWidth_ = 0, frameHeight_ = 0;
    std::uint64_t payloadStart_ = 0, payloadSize_ = 0;
    std::unique_ptr<std::uint8_t[]> frame_;  // the frame decoded whole for the conversion
    std::uint32_t row_ = 0;
};

}  // namespace

std::unique_ptr<RowDecoder> openWebpRows(ByteSource& file) { return std::make_unique<WebpRows>(file); }

}  // namespace pictures
