#include "jpeg_errors.h"

#include <string>

namespace pictures {

JpegError::JpegError(int code) : std::runtime_error("JPEG error #" + std::to_string(code)), code_(code) {}

PictureTooLarge::PictureTooLarge() : std::runtime_error("Out of memory") {}

}  // namespace pictures
