// Writing the pixel rows of a photo whose Exif orientation asks for a turn.
// Internal to the pictures core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jpeg_convert.h"
#include "jpeg_decoder.h"

namespace pictures::detail {

// Reads every output row of dec (decompression started; 8-bit indices, BGR or
// CMYK samples) and writes them turned by orientation (2..8) as the pixel rows
// of a bottom-up DIB of bitsPerPixel 8 or 24 starting at offBits in sink.
//
// The turn needs no more than one band of about bandBytes: a band of rows
// turned by 90 degrees becomes a band of columns, written as one short piece
// into every row of the file (one writePieces call). Writes come on the
// calling thread.
void writeTurnedRows(Decompressor& dec, RandomAccessSink& sink, int orientation, std::uint64_t offBits,
                     int bitsPerPixel, std::size_t bandBytes);

// A sink that holds back the pieces of writePieces in a PieceStore (one
// append a call) and writes them to the sink in blocks of whole rows at
// flush(); writeAt goes through at once. The pieces must cover a stretch of
// the file whole, each byte once, as a turned photo's do.
class GatheringSink : public RandomAccessSink {
public:
    GatheringSink(RandomAccessSink& sink, PieceStore& store) : sink_(sink), store_(store) {}

    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override;
    void writePieces(std::uint64_t offset, std::uint64_t fileStride, const std::uint8_t* data, std::size_t dataStride,
                     std::size_t size, std::size_t count) override;
    // Writes every piece held back, in blocks of about blockBytes (at least
    // one row of pieces each). Throws std::logic_error when the pieces leave
    // a gap or overlap.
    void flush(std::size_t blockBytes);

private:
    struct Pieces {
        std::uint64_t offset, fileStride;
        std::size_t dataStride, size, count;
        std::uint64_t stored;  // where the first piece is in the store
    };
    RandomAccessSink& sink_;
    PieceStore& store_;
    std::vector<Pieces> held_;
    std::uint64_t storedBytes_ = 0;
};

// The bottom-up 24-bit DIB rows of a width x height picture turned by
// orientation: a DIB of height x width for 5..8, of width x height otherwise.
std::vector<std::uint8_t> turnDib24(const std::vector<std::uint8_t>& bits, std::uint32_t width, std::uint32_t height,
                                    int orientation);

}  // namespace pictures::detail
