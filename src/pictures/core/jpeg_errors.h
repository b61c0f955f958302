// What decoding a JPEG file fails with.
#pragma once

#include <stdexcept>

namespace pictures {

// A fatal error reported by libjpeg. code() is the library's message code
// (JERR_* from jerror.h) at the moment of the error.
class JpegError : public std::runtime_error {
public:
    explicit JpegError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The picture is too big to be turned into a bitmap or to be decoded within
// the memory this program allows itself. Its text is "Out of memory".
class PictureTooLarge : public std::runtime_error {
public:
    PictureTooLarge();
};

}  // namespace pictures
