// The row decoders of the libraries linked in, one per format; each reads the
// header and checks the size when it is made (decoded_rows.h).
#pragma once

#include <memory>

#include "byte_source.h"
#include "decoded_rows.h"

namespace pictures {

std::unique_ptr<RowDecoder> openPngRows(ByteSource& file);
std::unique_ptr<RowDecoder> openGifRows(ByteSource& file);
std::unique_ptr<RowDecoder> openWebpRows(ByteSource& file);

}  // namespace pictures
