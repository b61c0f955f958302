// PNG through libspng: the file read through the ByteSource as the library
// asks for it, the rows decoded one at a time as 8-bit RGBA (16-bit samples
// keep their high byte; palette, grey and tRNS transparency expanded; the
// default picture of an animated PNG).
#include <spng.h>

#include <cstring>
#include <exception>
#include <utility>
#include <vector>
#include <limits>

#include "decoded_rows.h"
#include "linked_decoders.h"

namespace pictures {
namespace {

// Ancillary chunks the library keeps (text, profiles) are bounded too.
constexpr std::size_t kChunkLimit = std::size_t{16} << 20;

class PngRows : public RowDecoder {
public:
    explicit PngRows(ByteSource& file) : file_(file) {
        try {
            start();
        } catch (...) {
            spng_ctx_free(ctx_);
            throw;
        }
    }
    ~PngRows() override { spng_ctx_free(ctx_); }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    bool inOrder() const override { return !interlaced_; }

    bool next(RowPlace& place, std::uint8_t* bgra) override {
        if (!pass(place, bgra)) return false;
        if (channels_ != 0) {
            // 8-bit RGB or RGBA as stored: spread from the right, in place.
            for (std::uint32_t x = width_; x-- > 0;) {
                const std::uint8_t* in = bgra + std::size_t{x} * channels_;
                const std::uint8_t pixel[4] = {in[2], in[1], in[0], channels_ == 4 ? in[3] : std::uint8_t{255}};
                std::memcpy(bgra + std::size_t{x} * 4, pixel, 4);
            }
            return true;
        }
        // The library gives red first.
        for (std::uint32_t x = place.first; x < width_; x += place.step) std::swap(bgra[x * 4], bgra[x * 4 + 2]);
        return true;
    }

    bool pass(RowPlace& place, std::uint8_t* bgra) override {
        if (done_) return false;
        spng_row_info info{};
        check(spng_get_row_info(ctx_, &info));
        const int result =
            spng_decode_row(ctx_, bgra, std::size_t{width_} * (channels_ != 0 ? channels_ : 4));
        if (result != 0 && result != SPNG_EOI) check(result);
        done_ = result == SPNG_EOI;
        place.y = info.row_num;
        // Adam7: the columns each pass holds; the last pass and a plain
        // picture hold every column.
        static constexpr std::uint32_t firsts[7] = {0, 4, 0, 2, 0, 1, 0};
        static constexpr std::uint32_t steps[7] = {8, 8, 4, 4, 2, 2, 1};
        const int passNumber = interlaced_ ? info.pass : 6;
        place.first = firsts[passNumber];
        place.step = steps[passNumber];
        return true;
    }

    void restart() override { restartChecking(true); }
    void restartForPart() override { restartChecking(false); }

private:
    void restartChecking(bool wholeStream) {
        spng_ctx_free(ctx_);
        ctx_ = nullptr;
        file_.rewind();
        wholeStream_ = wholeStream;
        start();
    }

    void start() {
        done_ = false;
        // The chunks' CRCs are checked all the same.
        ctx_ = spng_ctx_new(wholeStream_ ? 0 : SPNG_CTX_IGNORE_ADLER32);
        if (!ctx_) throw std::bad_alloc();
        spng_set_chunk_limits(ctx_, kChunkLimit, kChunkLimit);
        // As libpng does: a damaged ancillary chunk (text, profile) is left
        // out; a damaged critical one fails the picture.
        spng_set_crc_action(ctx_, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
        spng_set_image_limits(ctx_, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
        check(spng_set_png_stream(ctx_, &PngRows::readFrom, this));
        spng_ihdr header{};
        check(spng_get_ihdr(ctx_, &header));
        width_ = header.width;
        height_ = header.height;
        interlaced_ = header.interlace_method != 0;
        // Refused before a pixel is decoded.
        checkPictureSize(width_, height_, maxPixels());
        // The commonest kinds, 8-bit RGB without a transparent colour and
        // 8-bit RGBA, plain, come as stored and are spread only where a row
        // is looked at; the library turns the others into RGBA.
        spng_trns trns{};
        const bool transparentColour = spng_get_trns(ctx_, &trns) == 0;
        channels_ = 0;
        if (!interlaced_ && header.bit_depth == 8 && header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) channels_ = 4;
        if (!interlaced_ && header.bit_depth == 8 && header.color_type == SPNG_COLOR_TYPE_TRUECOLOR && !transparentColour)
            channels_ = 3;
        check(channels_ != 0 ? spng_decode_image(ctx_, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE)
                             : spng_decode_image(ctx_, nullptr, 0, SPNG_FMT_RGBA8,
                                                 SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE));
    }

    static int readFrom(spng_ctx*, void* user, void* dest, std::size_t length) {
        auto* self = static_cast<PngRows*>(user);
        try {
            auto* out = static_cast<std::uint8_t*>(dest);
            while (length != 0) {
                const std::size_t got = self->file_.read(out, length);
                if (got == 0) return SPNG_IO_EOF;
                out += got;
                length -= got;
            }
            return 0;
        } catch (...) {
            self->failure_ = std::current_exception();
            return SPNG_IO_ERROR;
        }
    }

    void check(int result) {
        if (result == 0) return;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        if (result == SPNG_EMEM) throw PictureTooLarge();
        throw PictureDamaged(spng_strerror(result));
    }

    ByteSource& file_;
    spng_ctx* ctx_ = nullptr;
    std::exception_ptr failure_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool interlaced_ = false;
    bool done_ = false;
    bool wholeStream_ = true;  // the zlib stream's Adler-32 is computed
    unsigned channels_ = 0;    // 3 or 4: rows come as stored, 8-bit RGB or RGBA; 0: as RGBA
};

}  // namespace

std::unique_ptr<RowDecoder> openPngRows(ByteSource& file) { return std::make_unique<PngRows>(file); }

}  // namespace pictures
