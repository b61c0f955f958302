// The decoders of the libraries linked in: which of them takes a file, and
// the row decoder of each format, which reads the header and checks the size
// when it is made (decoded_rows.h).
#pragma once

#include <memory>

#include "byte_source.h"
#include "decoded_rows.h"

namespace pictures {

// Which decoder linked into the program takes a file, by its first bytes.
enum class LinkedFormat { Png, Gif, Webp, None };
LinkedFormat linkedFormatOf(const std::uint8_t* head, std::size_t size);

// The picture in file decoded by the library made for its format, its header
// read and its size checked (PictureTooLarge for a size the conversion cannot
// take) before any pixel is decoded. Nothing for a file none of them takes.
// The file must outlive the picture.
std::unique_ptr<DecodedPicture> openLinkedPicture(ByteSource& file);

std::unique_ptr<RowDecoder> openPngRows(ByteSource& file);
std::unique_ptr<RowDecoder> openGifRows(ByteSource& file);
std::unique_ptr<RowDecoder> openWebpRows(ByteSource& file);

}  // namespace pictures
