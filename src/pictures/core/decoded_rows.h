// Pictures that a library linked into the program decodes a row at a time
// (PNG, GIF, WebP): their rows gathered into bands for the conversion, or
// sampled at the size the preview shows them, never the whole picture at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bgra_bitmap.h"
#include "byte_source.h"
#include "frame_memory.h"

namespace pictures {

// The file cannot be decoded: cut short, damaged, or not of the format its
// signature claims. The caller names the file in the user's message.
class PictureDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a decoded row belongs: row y of the picture, the pixels of columns
// first, first + step, first + 2 * step, ... (an interlaced PNG delivers each
// row in parts); the row's other pixels are left as they were.
struct RowPlace {
    std::uint32_t y = 0;
    std::uint32_t first = 0;
    std::uint32_t step = 1;
};

// Where a decoder that writes the bitmap file's rows itself puts them: the
// 24-bit rows, bottom-up, from offset kBgraBitmapPixelsOffset of the sink,
// its transparency over background.
struct BitmapTarget {
    RandomAccessSink& sink;
    std::uint32_t background;
    // The memory for a frame the library can only decode whole.
    const FrameMemoryMaker& memory;
};

// A decoder that hands over its rows in the file's order.
class RowDecoder {
public:
    virtual ~RowDecoder() = default;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    // True when the rows come top-down, each whole and once.
    virtual bool inOrder() const = 0;
    // Decodes the next row into bgra (width() * 4 bytes, blue, green, red,
    // alpha) at its place; false when every row has been given. Throws
    // PictureDamaged for a file that ends or breaks before its last row.
    virtual bool next(RowPlace& place, std::uint8_t* bgra) = 0;
    // Decodes the next row as next() does, for a reader that does not look at
    // its pixels (they may be left in another order).
    virtual bool pass(RowPlace& place, std::uint8_t* bgra) { return next(place, bgra); }
    // Starts again at the first row, the file read again from its start.
    virtual void restart() = 0;
    // Starts again for a reading that stops before the last row: a check that
    // only the end of the file can make (PNG's Adler-32 of all its rows) is
    // not computed, as it would never be compared.
    virtual void restartForPart() { restart(); }
    // The most pixels the decoder holds a picture of (kMaxDecodedPixels for
    // one that holds it whole); a decoder that streams its rows holds none.
    virtual std::uint64_t maxPixels() const { return ~std::uint64_t{0}; }
    // A decoder that can scale as it decodes (WebP) gives the whole picture
    // at width x height (top-down BGRA) here; the others give nothing and
    // are sampled row by row.
    virtual std::vector<std::uint8_t> scaled(std::uint32_t width, std::uint32_t height) {
        (void)width;
        (void)height;
        return {};
    }

    // True for a decoder that decodes straight into the bitmap's layout
    // (WebP): writeBitmap() writes every pixel row of the bitmap. The others
    // are read row by row.
    virtual bool writesBitmap() const { return false; }
    virtual void writeBitmap(const BitmapTarget& target) { (void)target; }

    // Called every now and then while a decoder works on its own (a WebP
    // frame decoded whole); may throw to stop it.
    std::function<void()> progress;
};

// A picture ready to be converted band by band (BgraRows, asked for the rows
// top-down) or to be sampled for the preview.
class DecodedPicture : public BgraRows {
public:
    explicit DecodedPicture(std::unique_ptr<RowDecoder> decoder);
    std::uint32_t width() const { return decoder_->width(); }
    std::uint32_t height() const { return decoder_->height(); }
    std::uint64_t maxPixels() const { return decoder_->maxPixels(); }
    // Called every few rows while the picture is decoded (the wait cursor).
    void setProgress(std::function<void()> progress) { decoder_->progress = std::move(progress); }

    // Writes the 24-bit bitmap file of the picture to sink, as bgraToBmp does,
    // or through the decoder's own writeBitmap(); memory is asked for a frame
    // the library can only decode whole.
    ConvertResult toBmp(std::uint32_t background, RandomAccessSink& sink, const std::function<void()>& onProgress,
                        const FrameMemoryMaker& memory = heapFrameMemory);

    // Rows in order: each read() continues where the last one ended. A
    // picture in passes is decoded once for every band of kPassBandBytes.
    void read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) override;

    // The picture sampled to width x height (top-down BGRA), each pixel the one
    // nearest the middle of its place, as the bitmap preview samples: only the
    // rows up to the last one sampled are decoded, and only the sampled pixels
    // are kept.
    std::vector<std::uint8_t> sampled(std::uint32_t width, std::uint32_t height);

private:
    std::unique_ptr<RowDecoder> decoder_;
    std::uint32_t nextRow_ = 0;  // in order: the next row the decoder gives
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> band_;  // in passes: the rows bandTop_.. of the last band decoded
    std::uint32_t bandTop_ = 0;
    std::uint32_t bandRows_ = 0;
    bool used_ = false;  // the decoder has given rows since it was made or restarted
};

// The widest picture taken: a row is held whole while it is decoded.
constexpr std::uint32_t kMaxRowPixels = std::uint32_t{1} << 18;

// Refuses, with PictureTooLarge, a picture the conversion cannot take (see
// bgraBitmapFileSize) or wider than kMaxRowPixels; decoders call it as soon as
// their header gives the size.
void checkPictureSize(std::uint32_t width, std::uint32_t height, std::uint64_t maxPixels);

// Rows of a picture in passes are gathered in bands of this many bytes: the
// picture is decoded once for each band.
constexpr std::size_t kPassBandBytes = std::size_t{16} << 20;

}  // namespace pictures
