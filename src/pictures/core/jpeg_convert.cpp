#include "jpeg_convert.h"

#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "bmp_layout.h"
#include "exif.h"
#include "jpeg_decoder.h"
#include "second_thread.h"
#include "turned_rows.h"

namespace pictures {
namespace {

// Rows are decoded in bands of about this many bytes and written with one
// call each; a band's rows are kept bottom row first so they are contiguous
// in the bottom-up bitmap file.
constexpr std::size_t kBandBytes = std::size_t{2} << 20;

// A photo turned by 90 degrees into a sink that cannot read back is written
// as pieces of every file row, one piece per row of the file and band: a
// larger band makes longer pieces.
constexpr std::size_t kTurnedBandBytes = std::size_t{8} << 20;

// Into a sink that reads back, bands of this size are turned on the second
// thread and the file's rows put in order in blocks of it (three such
// buffers). Larger buffers make fewer and longer writes (their number goes
// with the square of the picture's size over this: 23 x 23 for 24
// megapixels; a write costs about 100 microseconds under Wine), smaller ones
// less memory to touch for the first time (the upright conversion has two
// buffers of kBandBytes).
constexpr std::size_t kTurnedColumnsBufferBytes = std::size_t{3} << 20;

constexpr int kPaletteColours = 236;
constexpr std::size_t kColourTableSize = 256 * 4;

// Settings for the full-size decode. Returns the bits per pixel of the file.
int configure(detail::Decompressor& dec, const ConvertOptions& options) {
    jpeg_decompress_struct& c = dec.info();
    c.scale_num = 1;
    c.scale_denom = 1;
    c.dct_method = JDCT_ISLOW;
    c.do_fancy_upsampling = TRUE;
    c.do_block_smoothing = TRUE;
    c.buffered_image = FALSE;
    switch (c.out_color_space) {
    case JCS_GRAYSCALE:
        c.quantize_colors = TRUE;
        c.desired_number_of_colors = kPaletteColours;
        c.two_pass_quantize = FALSE;
        c.dither_mode = JDITHER_FS;
        return 8;
    case JCS_RGB:
        if (options.quantizeColour) {
            c.quantize_colors = TRUE;
            c.desired_number_of_colors = kPaletteColours;
            c.two_pass_quantize = TRUE;
            c.dither_mode = JDITHER_FS;
            return 8;
        }
        c.out_color_space = JCS_EXT_BGR;
        return 24;
    case JCS_CMYK:  // CMYK, and YCCK which libjpeg turns into CMYK
        return 24;
    default:  // two components, five or more: nothing sensible to show
        dec.fail(JERR_CONVERSION_NOTIMPL);
    }
}

// What the bitmap file will be, known from the header alone: the picture as
// it is seen, turned by its orientation.
struct Layout {
    int orientation = kOrientationNormal;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerPixel = 0;
    std::uint64_t stride = 0;
    std::uint64_t imageSize = 0;
    std::uint64_t offBits = 0;
    std::uint64_t fileSize = 0;
};

// Reads the header, sets up the full-size decode and works out the file.
// Refuses what cannot be done before anything is allocated for it.
Layout planLayout(detail::Decompressor& dec, const ConvertOptions& options) {
    jpeg_decompress_struct& c = dec.info();
    dec.readHeader();
    Layout l;
    l.bitsPerPixel = configure(dec, options);
    dec.run([&] { jpeg_calc_output_dimensions(&c); });
    dec.checkWholeImageBuffers();
    l.orientation = dec.orientation();
    l.width = swapsSides(l.orientation) ? c.output_height : c.output_width;
    l.height = swapsSides(l.orientation) ? c.output_width : c.output_height;
    l.stride = detail::dibStride(l.width, static_cast<unsigned>(l.bitsPerPixel));
    l.imageSize = l.stride * l.height;
    l.offBits = detail::kFileHeaderSize + detail::kInfoHeaderSize + (l.bitsPerPixel == 8 ? kColourTableSize : 0);
    l.fileSize = l.offBits + l.imageSize;
    if (l.fileSize > std::numeric_limits<std::uint32_t>::max()) throw PictureTooLarge();
    return l;
}

}  // namespace

void RandomAccessSink::writePieces(std::uint64_t offset, std::uint64_t fileStride, const std::uint8_t* data,
                                   std::size_t dataStride, std::size_t size, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) writeAt(offset + i * fileStride, data + i * dataStride, size);
}

void RandomAccessSink::readAt(std::uint64_t, void*, std::size_t) {
    throw std::logic_error("RandomAccessSink does not read back");
}

void VectorSink::readAt(std::uint64_t offset, void* data, std::size_t size) {
    if (offset > bytes_.size() || size > bytes_.size() - offset) throw std::out_of_range("VectorSink offset");
    if (size != 0) std::memcpy(data, bytes_.data() + offset, size);
}

void VectorSink::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (offset > std::numeric_limits<std::size_t>::max() - size) throw std::length_error("VectorSink offset");
    const std::size_t end = static_cast<std::size_t>(offset) + size;
    if (bytes_.size() < end) bytes_.resize(end);
    if (size != 0) std::memcpy(bytes_.data() + offset, data, size);
}

JpegInfo readJpegInfo(const std::uint8_t* data, std::size_t size) {
    MemorySource file(data, size);
    detail::Decompressor dec(file);
    dec.readHeader();
    const jpeg_decompress_struct& c = dec.info();
    JpegInfo info;
    info.width = c.image_width;
    info.height = c.image_height;
    info.components = c.num_components;
    info.multiScan = c.progressive_mode || c.comps_in_scan < c.num_components;
    info.orientation = dec.orientation();
    return info;
}

std::uint64_t bitmapFileSize(ByteSource& file, const ConvertOptions& options) {
    detail::Decompressor dec(file);
    return planLayout(dec, options).fileSize;
}

std::uint64_t bitmapFileSize(const std::uint8_t* data, std::size_t size, const ConvertOptions& options) {
    MemorySource file(data, size);
    return bitmapFileSize(file, options);
}

ConvertResult jpegToBmp(const std::uint8_t* data, std::size_t size, RandomAccessSink& sink,
                        const ConvertOptions& options) {
    MemorySource file(data, size);
    return jpegToBmp(file, sink, options);
}

ConvertResult jpegToBmp(ByteSource& file, RandomAccessSink& sink, const ConvertOptions& options) {
    detail::Decompressor dec(file);
    dec.setProgress(options.onProgress);
    jpeg_decompress_struct& c = dec.info();
    const Layout layout = planLayout(dec, options);
    const std::uint32_t width = layout.width;
    const std::uint32_t height = layout.height;
    const int bitsPerPixel = layout.bitsPerPixel;
    const std::uint64_t stride = layout.stride;
    const std::uint64_t imageSize = layout.imageSize;
    const std::uint64_t offBits = layout.offBits;
    const std::uint64_t fileSize = layout.fileSize;

    dec.run([&] { jpeg_start_decompress(&c); });

    // Headers and, for 8-bit files, the colour table from libjpeg's colormap.
    std::uint8_t head[detail::kFileHeaderSize + detail::kInfoHeaderSize + kColourTableSize] = {};
    head[0] = 'B';
    head[1] = 'M';
    detail::put32(head + 2, static_cast<std::uint32_t>(fileSize));
    detail::put32(head + 10, static_cast<std::uint32_t>(offBits));
    detail::putInfoHeader(head + detail::kFileHeaderSize, static_cast<std::int32_t>(width),
                          static_cast<std::int32_t>(height), static_cast<unsigned>(bitsPerPixel),
                          static_cast<std::uint32_t>(imageSize), bitsPerPixel == 8 ? 256 : 0);
    if (bitsPerPixel == 8) {
        std::uint8_t* table = head + detail::kFileHeaderSize + detail::kInfoHeaderSize;
        const int colours = std::min(c.actual_number_of_colors, 256);
        const bool gray = c.out_color_components == 1;
        for (int i = 0; i < colours; ++i) {
            table[4 * i + 0] = c.colormap[gray ? 0 : 2][i];
            table[4 * i + 1] = c.colormap[gray ? 0 : 1][i];
            table[4 * i + 2] = c.colormap[0][i];
        }
    }
    sink.writeAt(0, head, static_cast<std::size_t>(offBits));

    ConvertResult result;
    result.width = width;
    result.height = height;
    result.bitsPerPixel = bitsPerPixel;
    result.fileSize = fileSize;
    if (layout.orientation != kOrientationNormal) {
        if (swapsSides(layout.orientation) && sink.readsBack())
            detail::writeTurnedColumns(dec, sink, layout.orientation, offBits, bitsPerPixel,
                                       kTurnedColumnsBufferBytes);
        else
            detail::writeTurnedRows(dec, sink, layout.orientation, offBits, bitsPerPixel, kTurnedBandBytes);
        return result;
    }

    const bool cmyk = c.out_color_space == JCS_CMYK;
    const bool adobeInverted = cmyk && c.saw_Adobe_marker;
    const auto rowBytes = static_cast<std::size_t>(stride);
    const JDIMENSION bandRows =
        static_cast<JDIMENSION>(std::clamp<std::size_t>(kBandBytes / rowBytes, 1, std::max<JDIMENSION>(height, 1)));

    // Two band buffers when there is more than one band: one being written
    // while the other is decoded into. Padding bytes are never touched by the
    // decoder and stay zero.
    const bool overlapped = height > bandRows;
    std::vector<std::uint8_t> bands[2];
    for (int b = 0; b < (overlapped ? 2 : 1); ++b) bands[b].assign(bandRows * rowBytes, 0);
    std::vector<std::uint8_t> cmykRows(cmyk ? std::size_t{bandRows} * width * 4 : 0);
    std::vector<JSAMPROW> rows(bandRows);
    // One band is written on the second thread while the next is decoded.
    std::unique_ptr<detail::SecondThread> writer;  // after the buffers: stops before they go
    if (overlapped) writer = std::make_unique<detail::SecondThread>();

    for (int b = 0; c.output_scanline < height; b ^= overlapped ? 1 : 0) {
        std::uint8_t* band = bands[b].data();
        const JDIMENSION top = c.output_scanline;
        const JDIMENSION count = std::min(bandRows, height - top);
        if (cmyk) {
            for (JDIMENSION j = 0; j < count; ++j) rows[j] = cmykRows.data() + std::size_t{j} * width * 4;
            dec.readRows(rows.data(), count);
            for (JDIMENSION j = 0; j < count; ++j)
                detail::cmykToBgr(rows[j], band + (count - 1 - j) * rowBytes, width, adobeInverted);
        } else {
            for (JDIMENSION j = 0; j < count; ++j) rows[j] = band + (count - 1 - j) * rowBytes;
            dec.readRows(rows.data(), count);
        }
        // The band holds file rows (height - top - count) .. (height - top - 1).
        const std::uint64_t offset = offBits + std::uint64_t{height - top - count} * stride;
        if (writer)
            writer->run([&sink, offset, band, size = count * rowBytes] { sink.writeAt(offset, band, size); });
        else
            sink.writeAt(offset, band, count * rowBytes);
    }
    if (writer) writer->finish();
    return result;
}

}  // namespace pictures
