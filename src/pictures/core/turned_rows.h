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

// The same for orientations 5..8 (the sides swap), with the help of store:
// each band of about bandBytes of stored rows is turned into a band of the
// file's columns on a second thread while the next band is decoded, and
// added to store, except the last bands, about keptBytes of them (at least
// one), which stay in memory. Once the picture is decoded, the file's rows
// are gathered in blocks of about bandBytes of whole rows, each band's part
// read from the store with one read, and each block written with one
// sink.writeAt on the second thread while the next is gathered. Memory:
// about three times bandBytes and keptBytes.
void writeTurnedColumns(Decompressor& dec, RandomAccessSink& sink, PieceStore& store, int orientation,
                        std::uint64_t offBits, int bitsPerPixel, std::size_t bandBytes, std::size_t keptBytes);

// The bottom-up 24-bit DIB rows of a width x height picture turned by
// orientation: a DIB of height x width for 5..8, of width x height otherwise.
std::vector<std::uint8_t> turnDib24(const std::vector<std::uint8_t>& bits, std::uint32_t width, std::uint32_t height,
                                    int orientation);

}  // namespace pictures::detail
