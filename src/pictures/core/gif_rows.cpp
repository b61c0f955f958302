// GIF through giflib: the first picture of the file only (the later frames
// of an animation are never read), on its logical screen; the screen outside
// the picture and its transparent colour are transparent.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "decoded_rows.h"
#include "linked_decoders.h"

namespace pictures {
namespace {

class GifRows : public RowDecoder {
public:
    // If start() throws, the destructor never runs, so the giflib handle is closed here before
    // rethrowing.
    explicit GifRows(ByteSource& file) : file_(file) {
        try {
            start();
        } catch (...) {
            close();
            throw;
        }
    }
    ~GifRows() override { close(); }
    GifRows(const GifRows&) = delete;
    GifRows& operator=(const GifRows&) = delete;

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    // Interlaced pictures are reported as not in order, so DecodedPicture reads them band by band.
    bool inOrder() const override { return !interlaced_; }

    // The screen's rows above the picture, the picture's rows (in the order of
    // its passes when interlaced), then the rows below it.
    bool next(RowPlace& place, std::uint8_t* bgra) override {
        // Exactly height_ rows are given, counting the screen rows above and below the frame.
        if (given_ == height_) return false;
        const std::uint32_t above = top_, inside = frameHeight_;
        // The row starts as all zero, so screen columns outside the frame and transparent pixels
        // stay transparent.
        std::memset(bgra, 0, std::size_t{width_} * 4);
        place = RowPlace{};
        if (given_ < above) {
            place.y = given_;
        } else if (given_ < above + inside) {
            const std::uint32_t k = given_ - above;
            // For an interlaced frame, the k-th line the file gives is mapped to its real row.
            place.y = top_ + (interlaced_ ? interlacedRow(k) : k);
            if (DGifGetLine(gif_, line_.data(), static_cast<int>(frameWidth_)) != GIF_OK) fail();
            for (std::uint32_t x = 0; x < frameWidth_; ++x) {
                const int index = line_[x];
                std::uint8_t* pixel = bgra + std::size_t{left_ + x} * 4;
                // The transparent index leaves its pixel at zero.
                if (index == transparent_) continue;
                // An index past the colour map still makes the pixel opaque, with colour 0.
                if (index < colours_->ColorCount) {
                    const GifColorType& colour = colours_->Colors[index];
                    pixel[0] = colour.Blue;
                    pixel[1] = colour.Green;
                    pixel[2] = colour.Red;
                }
                pixel[3] = 255;
            }
        } else {
            place.y = given_;
        }
        ++given_;
        return true;
    }

    // giflib cannot seek back, so a restart closes the handle, rewinds the file and parses again
    // up to the image descriptor.
    void restart() override {
        close();
        file_.rewind();
        start();
    }

private:
    void start() {
        // Both are reset because a restart reads the extensions again.
        given_ = 0;
        transparent_ = NO_TRANSPARENT_COLOR;
        int error = 0;
        // this goes in as the handle's user data, and readFrom uses it to reach file_.
        gif_ = DGifOpen(this, &GifRows::readFrom, &error);
        if (!gif_) fail(error);
        // The screen's size is checked first, the picture's as soon as its
        // descriptor is read.
        checkPictureSize(std::max<std::uint32_t>(gif_->SWidth, 1), std::max<std::uint32_t>(gif_->SHeight, 1),
                           maxPixels());
        for (;;) {
            GifRecordType record;
            // Records before the first image descriptor are walked through. A graphics control
            // block of at least 4 bytes sets the transparent index, and a later block overwrites
            // an earlier one.
            if (DGifGetRecordType(gif_, &record) != GIF_OK) fail();
            if (record == TERMINATE_RECORD_TYPE) throw PictureDamaged("the file holds no picture");
            if (record == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* data = nullptr;
                if (DGifGetExtension(gif_, &code, &data) != GIF_OK) fail();
                if (code == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4) {
                    GraphicsControlBlock control{};
                    if (DGifExtensionToGCB(data[0], data + 1, &control) == GIF_OK)
                        transparent_ = control.TransparentColor;
                }
                // The remaining sub-blocks of the extension are read until giflib gives a null
                // block.
                while (data) {
                    if (DGifGetExtensionNext(gif_, &data) != GIF_OK) fail();
                }
                continue;
            }
            if (record == IMAGE_DESC_RECORD_TYPE) break;
        }
        if (DGifGetImageDesc(gif_) != GIF_OK) fail();
        const GifImageDesc& image = gif_->Image;
        if (image.Width <= 0 || image.Height <= 0 || image.Left < 0 || image.Top < 0)
            throw PictureDamaged("the picture has no size");
        left_ = static_cast<std::uint32_t>(image.Left);
        top_ = static_cast<std::uint32_t>(image.Top);
        frameWidth_ = static_cast<std::uint32_t>(image.Width);
        frameHeight_ = static_cast<std::uint32_t>(image.Height);
        // A picture that reaches past the screen widens it.
        width_ = std::max<std::uint32_t>(gif_->SWidth, left_ + frameWidth_);
        height_ = std::max<std::uint32_t>(gif_->SHeight, top_ + frameHeight_);
        checkPictureSize(width_, height_, maxPixels());
        interlaced_ = image.Interlace;
        // The frame's own colour map takes precedence over the global one.
        colours_ = image.ColorMap ? image.ColorMap : gif_->SColorMap;
        if (!colours_) throw PictureDamaged("the picture has no colours");
        line_.assign(frameWidth_, 0);
    }

    // The picture's row that the k-th row of an interlaced GIF is: every 8th
    // from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    std::uint32_t interlacedRow(std::uint32_t k) const {
        const std::uint32_t h = frameHeight_;
        // h = 10 gives passes of 2, 1 and 2 rows and then 5, in the order 0, 8, 4, 2, 6, 1, 3, 5,
        // 7, 9; k = 3 is row 2.
        const std::uint32_t pass1 = (h + 7) / 8, pass2 = (h + 3) / 8, pass3 = (h + 1) / 4;
        if (k < pass1) return k * 8;
        k -= pass1;
        if (k < pass2) return 4 + k * 8;
        k -= pass2;
        if (k < pass3) return 2 + k * 4;
        return 1 + (k - pass3) * 2;
    }

    static int readFrom(GifFileType* gif, GifByteType* buffer, int count) {
        auto* self = static_cast<GifRows*>(gif->UserData);
        try {
            std::size_t total = 0;
            // The loop reads until count bytes arrive or the source gives 0, and a short total
            // tells giflib that the file ended.
            while (total < static_cast<std::size_t>(count)) {
                const std::size_t got = self->file_.read(buffer + total, static_cast<std::size_t>(count) - total);
                if (got == 0) break;
                total += got;
            }
            return static_cast<int>(total);
        } catch (...) {
            // The exception is not let run through giflib's C code; it is kept here, and 0 bytes
            // makes giflib report an error, which leads to fail().
            self->failure_ = std::current_exception();
            return 0;
        }
    }

    [[noreturn]] void fail(int error = 0) {
        // A kept exception from the source comes first, and exchange clears it so that it is
        // rethrown only once.
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        // The handle's own error code, when there is a handle, replaces the one passed in.
        if (gif_) error = gif_->Error;
        // giflib running out of memory is reported as a picture too large, not a damaged one.
        if (error == D_GIF_ERR_NOT_ENOUGH_MEM) throw PictureTooLarge();
        const char* text = GifErrorString(error);
        throw PictureDamaged(text ? text : "GIF error");
    }

    void close() {
        if (gif_) DGifCloseFile(gif_, nullptr);
        gif_ = nullptr;
    }

    ByteSource& file_;
    GifFileType* gif_ = nullptr;
    std::exception_ptr failure_;
    const ColorMapObject* colours_ = nullptr;
    std::vector<GifByteType> line_;
    int transparent_ = NO_TRANSPARENT_COLOR;
    std::uint32_t width_ = 0, height_ = 0;
    std::uint32_t left_ = 0, top_ = 0, frameWidth_ = 0, frameHeight_ = 0;
    std::uint32_t given_ = 0;
    bool interlaced_ = false;
};

}  // namespace

std::unique_ptr<RowDecoder> openGifRows(ByteSource& file) { return std::make_unique<GifRows>(file); }

}  // namespace pictures
