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

// The same for orientations 5..8 (the sides swap) into a sink that reads
// back. The file's rows are taken in blocks of about bufferBytes of whole
// rows. Each band of about bufferBytes of stored rows is turned into a band
// of the file's columns on a second thread while the next band is decoded,
// and its piece of each block written into that block's place in the file,
// after the pieces of the bands to its left (one write a block and band).
// Once the picture is decoded, each block is read back with one read, its
// rows put together, and written over its place with one write on the
// second thread while the next block is read. Memory: three buffers of about
// bufferBytes (of one stored row or one file row at least).
void writeTurnedColumns(Decompressor& dec, RandomAccessSink& sink, int orientation, std::uint64_t offBits,
                        int bitsPerPixel, std::size_t bufferBytes);

// The bottom-up 24-bit DIB rows of a width x height picture turned by
// orientation: a DIB of height x width for 5..8, of width x height otherwise.
std::vector<std::uint8_t> turnDib24(const std::vector<std::uint8_t>& bits, std::uint32_t width, std::uint32_t height,
                                    int orientation);

}  // namespace pictures::detail
