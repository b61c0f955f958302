/*
 * DecodedPicture serves a RowDecoder's rows in two ways. For a decoder whose rows come in order,
 * read() keeps a cursor in nextRow_ and continues from it, and it restarts the decoder only when
 * earlier rows are asked for. For a decoder that gives its rows in passes, read() decodes the
 * whole picture once per band and keeps that band in band_ for later reads that fall inside it.
 * sampled() decodes only for the preview and resets nextRow_ and bandRows_, so the next read()
 * starts over. toBmp() either hands read() to bgraToBmp or lets the decoder write the bitmap
 * itself.
 */
#include "decoded_rows.h"

#include <algorithm>
#include <cstring>

#include "fit.h"

namespace pictures {
namespace {

// Copies the pixels of a decoded row that lie at its place's columns.
void copyPlaced(const std::uint8_t* row, const RowPlace& place, std::uint32_t width, std::uint8_t* out) {
    // A whole row (first 0, step 1) is copied in one go.
    if (place.first == 0 && place.step == 1) {
        std::memcpy(out, row, std::size_t{width} * 4);
        return;
    }
    // A part row from a pass only carries columns first, first + step, and so on; with first 1,
    // step 2 and width 5 that is columns 1 and 3. The other pixels of out keep what earlier passes
    // wrote.
    for (std::uint32_t x = place.first; x < width; x += place.step)
        std::memcpy(out + std::size_t{x} * 4, row + std::size_t{x} * 4, 4);
}

constexpr std::uint32_t kRowsPerProgress = 64;

// The callback fires on row 0 and every 64th row after it. The header allows it to throw to stop
// the decoding.
void tick(const RowDecoder& decoder, std::uint32_t rows) {
    if (rows % kRowsPerProgress == 0 && decoder.progress) decoder.progress();
}

}  // namespace

void checkPictureSize(std::uint32_t width, std::uint32_t height, std::uint64_t maxPixels) {
    // Called only for the refusal it makes; the size it returns is not needed here.
    bgraBitmapFileSize(width, height, maxPixels);
    if (width > kMaxRowPixels) throw PictureTooLarge();
}

// decoder_ is declared before row_, so it is already set when row_ is sized from its width: one
// row of width * 4 bytes.
DecodedPicture::DecodedPicture(std::unique_ptr<RowDecoder> decoder)
    : decoder_(std::move(decoder)), row_(std::size_t{decoder_->width()} * 4) {}

ConvertResult DecodedPicture::toBmp(std::uint32_t background, RandomAccessSink& sink,
                                    const std::function<void()>& onProgress, const FrameMemoryMaker& memory) {
    const std::uint32_t width = decoder_->width(), height = decoder_->height();
    // These pictures go through bgraToBmp, which asks this object's read() for rows top-down.
    if (!decoder_->writesBitmap())
        return bgraToBmp(width, height, *this, background, sink, onProgress, decoder_->maxPixels());
    // The headers go out first, then the decoder fills the pixel rows after them; the header
    // writer's result is what is returned.
    const ConvertResult result = writeBgraBitmapHeaders(width, height, sink, decoder_->maxPixels());
    decoder_->writeBitmap(BitmapTarget{sink, background, memory});
    return result;
}

void DecodedPicture::read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) {
    const std::uint32_t width = decoder_->width();
    const std::size_t rowBytes = std::size_t{width} * 4;
    RowPlace place;
    if (decoder_->inOrder()) {
        // Asking for a row before the cursor restarts from row 0: after rows 0..99, read(50, 10)
        // decodes rows 0..59 again.
        if (top < nextRow_ || (!used_ && top != 0)) {
            decoder_->restart();
            nextRow_ = 0;
        }
        used_ = true;
        for (; nextRow_ < top + count; ++nextRow_) {
            // Rows before top land in the scratch row_ and are dropped; rows from top on go
            // straight into the caller's buffer at (row - top) * rowBytes.
            std::uint8_t* out = nextRow_ >= top ? bgra + (nextRow_ - top) * rowBytes : row_.data();
            if (!decoder_->next(place, out)) throw PictureDamaged("the picture ends early");
            tick(*decoder_, nextRow_);
        }
        return;
    }
    // The band decoded last is reused when the rows asked for lie wholly inside it.
    if (top < bandTop_ || top + count > bandTop_ + bandRows_) {
        // The band is as many rows as kPassBandBytes holds, at least count, at most the rows left
        // below top. Width 1000 gives 4000-byte rows, so 16 MiB holds 4194 rows; a 3000-row
        // picture read from top 0 gets a band of 3000 rows. std::clamp needs count to be no more
        // than height - top.
        const std::uint32_t rows = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(kPassBandBytes / rowBytes, count, decoder_->height() - top));
        // The band is zeroed, so pixels that no pass reaches stay 0.
        band_.assign(rows * rowBytes, 0);
        bandTop_ = top;
        bandRows_ = rows;
        if (used_) decoder_->restart();
        used_ = true;
        // Every row of every pass is decoded, and only rows whose y falls in the band are kept.
        // Memory stays at one band, and the decoding is repeated for each band.
        for (std::uint32_t decoded = 0; decoder_->next(place, row_.data()); tick(*decoder_, ++decoded))
            if (place.y >= top && place.y < top + rows)
                copyPlaced(row_.data(), place, width, band_.data() + (place.y - top) * rowBytes);
    }
    std::memcpy(bgra, band_.data() + (top - bandTop_) * rowBytes, count * rowBytes);
}

std::vector<std::uint8_t> DecodedPicture::sampled(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fullWidth = decoder_->width();
    const std::uint32_t fullHeight = decoder_->height();
    std::vector<std::uint32_t> columns(width), rows(height);
    // middleSource gives (2i + 1) * full / (2 * count): 200 columns from 1000 pick 2, 7, 12, and
    // so on. Both lists are non-decreasing, which the binary searches below rely on.
    for (std::uint32_t x = 0; x < width; ++x)
        columns[x] = static_cast<std::uint32_t>(detail::middleSource(x, width, fullWidth));
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = static_cast<std::uint32_t>(detail::middleSource(y, height, fullHeight));

    // A decoder that scales as it decodes answers on its own, and nothing is sampled by hand.
    std::vector<std::uint8_t> out = decoder_->scaled(width, height);
    if (!out.empty()) return out;
    out.assign(std::size_t{width} * height * 4, 0);
    const bool inOrder = decoder_->inOrder();
    // In order, the rows after the last one sampled are not decoded, and the
    // rows between the sampled ones are decoded only as far as the next needs.
    const bool stopsEarly = inOrder && rows.back() + 1 < fullHeight;
    // When the last sampled row comes before the picture's last row, decoding stops early, so the
    // end-of-file check is skipped.
    if (stopsEarly) decoder_->restartForPart();
    else if (used_) decoder_->restart();
    used_ = true;
    nextRow_ = 0;
    // The band no longer matches the decoder's state after this restart, so it is dropped.
    bandRows_ = 0;
    RowPlace place;
    std::size_t wanted = 0;  // in order: the next row of rows
    // In order, decoding stops after the last sampled row; in passes, it runs until next() reports
    // the end.
    for (std::uint32_t decoded = 0; !inOrder || decoded <= rows.back(); ++decoded) {
        const bool sampledRow = !inOrder || rows[wanted] == decoded;
        // Rows that are not sampled go through pass(), which may skip arranging the pixels.
        if (!(sampledRow ? decoder_->next(place, row_.data()) : decoder_->pass(place, row_.data()))) {
            if (inOrder) throw PictureDamaged("the picture ends early");
            break;
        }
        tick(*decoder_, decoded);
        if (!sampledRow) continue;
        // wanted jumps past every entry equal to decoded. Enlarging 2 rows to 4 gives rows [0, 0,
        // 1, 1], and after row 0 wanted becomes 2.
        if (inOrder) wanted = std::upper_bound(rows.begin(), rows.end(), decoded) - rows.begin();
        // Every output row that samples place.y gets this row; in the example above, rows 0 and 1
        // both take y = 0.
        const auto [begin, end] = std::equal_range(rows.begin(), rows.end(), place.y);
        for (auto it = begin; it != end; ++it) {
            std::uint8_t* target = out.data() + std::size_t(it - rows.begin()) * width * 4;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t column = columns[x];
                // A row part from a pass fills only the columns it holds; the others wait for a
                // later pass.
                if (column < place.first || (column - place.first) % place.step != 0) continue;
                std::memcpy(target + std::size_t{x} * 4, row_.data() + std::size_t{column} * 4, 4);
            }
        }
    }
    // The decoder stopped part way: the next read() starts it again.
    nextRow_ = decoder_->height();
    return out;
}

}  // namespace pictures
