// libjpeg decompressor shared by the bitmap conversion and the preview: the
// in-memory source, the error manager and the memory limits.
// Internal to the pictures core.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "byte_source.h"
#include "jpeg_convert.h"

namespace pictures::detail {

// The most memory the decoder may use for buffers holding the whole picture:
// the coefficients of a progressive or multi-scan file, and the rows kept for
// two-pass colour quantization. Pictures needing more are refused.
constexpr std::uint64_t kWholeImageBufferCap = std::uint64_t{1} << 30;  // 1 GiB
// The same for the preview, which shows the picture at 200 x 150 at most and
// must come at once: a progressive file of 18000 x 18000 pixels needs 972 MB.
constexpr std::uint64_t kPreviewBufferCap = std::uint64_t{256} << 20;  // 256 MiB

// libjpeg's error manager with the place error_exit jumps back to.
struct ErrorManager {
    jpeg_error_mgr pub;  // must stay first: libjpeg hands us its address
    std::jmp_buf jump;
};

// libjpeg's source manager on a ByteSource: the file comes in pieces of a
// fixed size. A read failure is kept and thrown by Decompressor::run().
struct StreamSource {
    jpeg_source_mgr pub;  // must stay first: libjpeg hands us its address
    ByteSource* file = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(64 * 1024);
    bool startOfFile = true;
    std::exception_ptr readError;
};

// libjpeg's progress hook: it limits the scans, and lets the caller keep its
// window alive while a long decode runs.
struct ProgressMonitor {
    jpeg_progress_mgr pub;  // must stay first: libjpeg hands us its address
    const std::function<void()>* onProgress = nullptr;
};

// Owns a jpeg_decompress_struct reading from a ByteSource.
//
// libjpeg reports fatal errors through error_exit, which must not return.
// Ours longjmps back into run(), which turns the error into JpegError once
// libjpeg's C frames have been left, so no C++ exception ever crosses them.
// Whatever is called inside run() must therefore own nothing that needs a
// destructor. Warnings are dropped.
class Decompressor {
public:
    // Reads nothing yet; the source must outlive the object. wholeImageCap:
    // the most the whole-picture buffers may take (checkWholeImageBuffers).
    // An empty file fails with JpegError(JERR_INPUT_EMPTY) at the header.
    explicit Decompressor(ByteSource& file, std::uint64_t wholeImageCap = kWholeImageBufferCap);
    ~Decompressor();
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& info() noexcept { return cinfo_; }

    template <typename Call>
    void run(Call&& call) {
        if (setjmp(errors_.jump) != 0) throwLastError();
        call();
    }

    // From now on, onProgress runs every now and then while libjpeg decodes
    // (as it takes in each row of blocks, and at each jpeg_read_scanlines).
    // It must outlive the decode; what it throws is dropped.
    void setProgress(const std::function<void()>& onProgress) { progress_.onProgress = &onProgress; }

    // Reads the header (throws JpegError), keeping APP1 segments for orientation().
    void readHeader();

    // The Exif orientation of the first APP1 Exif segment read with the
    // header; 1 when there is none (exif.h).
    int orientation() const;

    // Reads the next count output rows into rows[0..count) (decompression
    // started); a file that ends before them fails with JERR_TOO_LITTLE_DATA.
    void readRows(JSAMPROW* rows, JDIMENSION count);

    // Raises a libjpeg error with the given code through the usual path.
    [[noreturn]] void fail(int code);

    // Bytes of whole-picture buffers libjpeg will allocate for the current
    // output settings (call after jpeg_calc_output_dimensions).
    std::uint64_t wholeImageBufferBytes() const;

    // Throws PictureTooLarge when wholeImageBufferBytes() is over the cap
    // given at construction.
    void checkWholeImageBuffers() const;

private:
    [[noreturn]] void throwLastError() const;

    std::uint64_t wholeImageCap_;
    jpeg_decompress_struct cinfo_{};
    ErrorManager errors_{};
    StreamSource source_{};
    ProgressMonitor progress_{};
};

// Converts rows of CMYK samples as libjpeg outputs them into blue, green, red.
// Adobe writers store the four channels inverted (0 = full ink); inverted says
// the samples are in that form.
void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t pixels, bool inverted);

}  // namespace pictures::detail
