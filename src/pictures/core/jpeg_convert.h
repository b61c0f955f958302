// Conversion of a JPEG file, read front to back a piece at a time, into a
// Windows BMP file written band by band: the form the desktop wallpaper is
// stored in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_source.h"
#include "jpeg_errors.h"

namespace pictures {

// The most scans a JPEG file may have; one with more is refused as damaged
// (JpegError with JERR_BAD_PROGRESSION). A progressive file made by a camera or
// an editor has about ten.
constexpr int kMaxJpegScans = 100;

// Where the bitmap file goes. Writes come in any order (the first pixel band
// lands at the end of the file); every byte of the file is written, and
// written once unless the sink reads back. Implementations throw on failure;
// jpegToBmp rethrows that exception. The pixels are written from a second
// thread while the calling thread decodes or reads what comes next (for an
// upright picture of more than one band of about 2 MiB of rows, and for a
// photo turned by 90 degrees into a sink that reads back), one write at a
// time; jpegToBmp returns or throws only after the last call has finished.
struct RandomAccessSink {
    virtual ~RandomAccessSink() = default;
    virtual void writeAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Writes count pieces of size bytes: piece i from data + i * dataStride to
    // offset + i * fileStride (fileStride >= size). A turned photo is written
    // so, a piece into every row of the file, when the sink cannot read back;
    // this writes them one writeAt each.
    virtual void writePieces(std::uint64_t offset, std::uint64_t fileStride, const std::uint8_t* data,
                             std::size_t dataStride, std::size_t size, std::size_t count);
    // Whether readAt gives back what was written. A photo turned by 90
    // degrees is then first written into the file's place in blocks of
    // columns, then read back a block of whole rows at a time and written
    // again in its final order: a few large writes instead of one short
    // write per row of the file and band of the picture.
    virtual bool readsBack() const { return false; }
    // Reads size bytes at offset, all of them written before, on the calling
    // thread; a write of another part of the file may be running meanwhile
    // on the second thread. Only called when readsBack().
    virtual void readAt(std::uint64_t offset, void* data, std::size_t size);
};

// Collects the file in memory (tests, previews of small files).
class VectorSink : public RandomAccessSink {
public:
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override;
    bool readsBack() const override { return true; }
    void readAt(std::uint64_t offset, void* data, std::size_t size) override;
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

struct ConvertOptions {
    // Reduce colour pictures to an 8-bit palette (for displays with 256 colours
    // or fewer). Gray pictures are always written with a palette; four-component
    // (CMYK) pictures are always written as 24-bit.
    bool quantizeColour = false;
    // Runs on the calling thread every now and then while the picture is
    // decoded (a few times per band of rows); what it throws is dropped.
    std::function<void()> onProgress;
};

struct ConvertResult {
    std::uint32_t width = 0;  // of the bitmap: the picture as seen
    std::uint32_t height = 0;
    int bitsPerPixel = 0;        // 8 or 24
    std::uint64_t fileSize = 0;  // bytes written to the sink
};

// Decodes the JPEG file and writes the bitmap file to sink, reading the file
// front to back as it goes. The bitmap holds the picture as it is seen: a
// photo whose Exif orientation asks for a turn is written turned (its width
// and height swap for 5..8), without holding the whole picture: a band of
// rows at a time, turned and written piece by piece into the file's rows on
// the calling thread, or, for 5..8 into a sink that reads back, turned on a
// second thread into blocks of the file's place and put in order once the
// picture is decoded (three buffers of about 3 MiB).
// Throws JpegError for a file libjpeg cannot decode, PictureTooLarge for one
// too big to convert, and whatever the file and the sink throw. Nothing
// reaches the sink before the JPEG header has been read and checked.
ConvertResult jpegToBmp(ByteSource& file, RandomAccessSink& sink, const ConvertOptions& options = {});
ConvertResult jpegToBmp(const std::uint8_t* data, std::size_t size, RandomAccessSink& sink,
                        const ConvertOptions& options = {});

// The size of the file jpegToBmp would write, from the header alone. Throws
// JpegError and PictureTooLarge as jpegToBmp does before it writes anything.
std::uint64_t bitmapFileSize(ByteSource& file, const ConvertOptions& options = {});
std::uint64_t bitmapFileSize(const std::uint8_t* data, std::size_t size, const ConvertOptions& options = {});

// What the JPEG header says, without decoding the picture.
struct JpegInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 0;
    bool multiScan = false;  // progressive or non-interleaved
    int orientation = 1;     // the Exif orientation (exif.h); width and height are as stored
};

// Reads the header only. Throws JpegError.
JpegInfo readJpegInfo(const std::uint8_t* data, std::size_t size);

}  // namespace pictures
