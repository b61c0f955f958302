#include "jpeg_decoder.h"

#include <jerror.h>

#include "exif.h"

#include <cstring>
#include <limits>
#include <string>

namespace pictures {

namespace detail {
namespace {

// Two bytes libjpeg is given whenever it wants more data than the file has:
// an EOI marker, so a truncated file ends as if complete (with a warning).
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    // cinfo->src is the first member of our StreamSource.
    StreamSource& src = *reinterpret_cast<StreamSource*>(cinfo->src);
    std::size_t got = 0;
    try {
        got = src.file->read(src.buffer.data(), src.buffer.size());
    } catch (...) {
        src.readError = std::current_exception();
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    if (got == 0) {
        if (src.startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src.pub.next_input_byte = kEndOfImage;
        src.pub.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    src.startOfFile = false;
    src.pub.next_input_byte = src.buffer.data();
    src.pub.bytes_in_buffer = got;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& src = *cinfo->src;
    auto remaining = static_cast<unsigned long>(count);
    while (remaining > src.bytes_in_buffer) {
        remaining -= static_cast<unsigned long>(src.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src.next_input_byte += remaining;
    src.bytes_in_buffer -= remaining;
}

void termSource(j_decompress_ptr) {}

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    // cinfo->err is the first member of our ErrorManager.
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Called by libjpeg as it takes in the picture (once per row of blocks): a file
// of endless tiny scans would keep the decoder busy for minutes.
void limitScans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    // cinfo->progress is the first member of our ProgressMonitor.
    const ProgressMonitor& monitor = *reinterpret_cast<const ProgressMonitor*>(cinfo->progress);
    if (monitor.onProgress && *monitor.onProgress) {
        try {
            (*monitor.onProgress)();
        } catch (...) {
            // Nothing may unwind through libjpeg; keeping the window alive is no part of the result.
        }
    }
}

void emitMessage(j_common_ptr, int) {}
void outputMessage(j_common_ptr) {}

std::uint64_t roundUp(std::uint64_t value, std::uint64_t step) {
    return (value + step - 1) / step * step;
}

}  // namespace

Decompressor::Decompressor(ByteSource& file, std::uint64_t wholeImageCap) : wholeImageCap_(wholeImageCap) {
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = errorExit;
    errors_.pub.emit_message = emitMessage;
    errors_.pub.output_message = outputMessage;
    try {
        run([&] { jpeg_create_decompress(&cinfo_); });
    } catch (...) {
        jpeg_destroy_decompress(&cinfo_);
        throw;
    }
    source_.pub.init_source = initSource;
    source_.pub.fill_input_buffer = fillInputBuffer;
    source_.pub.skip_input_data = skipInputData;
    source_.pub.resync_to_restart = jpeg_resync_to_restart;
    source_.pub.term_source = termSource;
    source_.pub.next_input_byte = nullptr;
    source_.pub.bytes_in_buffer = 0;
    source_.file = &file;
    cinfo_.src = &source_.pub;
    progress_.pub.progress_monitor = limitScans;
    cinfo_.progress = &progress_.pub;
    // Belt and braces behind checkWholeImageBuffers(): libjpeg refuses (with
    // JERR_NO_BACKING_STORE) to hold more whole-picture data than this.
    // The field is a long, 32 bits on Windows; the value fits.
    cinfo_.mem->max_memory_to_use = static_cast<long>(wholeImageCap_ + (std::uint64_t{64} << 20));
}

Decompressor::~Decompressor() { jpeg_destroy_decompress(&cinfo_); }

void Decompressor::throwLastError() const {
    if (source_.readError) std::rethrow_exception(source_.readError);
    throw JpegError(errors_.pub.msg_code);
}

void Decompressor::readRows(JSAMPROW* rows, JDIMENSION count) {
    // A source that never suspends yields at least one row a call.
    for (JDIMENSION done = 0; done < count;) {
        JDIMENSION got = 0;
        run([&] { got = jpeg_read_scanlines(&cinfo_, rows + done, count - done); });
        if (got == 0) fail(JERR_TOO_LITTLE_DATA);
        done += got;
    }
}

void Decompressor::fail(int code) {
    run([&] { ERREXIT(&cinfo_, code); });
    // error_exit never returns, so neither does run() here.
    throwLastError();
}

void Decompressor::readHeader() {
    run([&] {
        jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&cinfo_, TRUE);
    });
}

int Decompressor::orientation() const {
    for (jpeg_saved_marker_ptr m = cinfo_.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 || std::memcmp(m->data, "Exif\0\0", 6) != 0) continue;
        return exifOrientation(m->data, m->data_length);
    }
    return kOrientationNormal;
}

std::uint64_t Decompressor::wholeImageBufferBytes() const {
    std::uint64_t total = 0;
    // Multi-scan files keep every DCT coefficient block of every component.
    if (cinfo_.progressive_mode || cinfo_.comps_in_scan < cinfo_.num_components) {
        for (int ci = 0; ci < cinfo_.num_components; ++ci) {
            const jpeg_component_info& comp = cinfo_.comp_info[ci];
            const std::uint64_t blocks = roundUp(comp.width_in_blocks, comp.h_samp_factor) *
                                         roundUp(comp.height_in_blocks, comp.v_samp_factor);
            total += blocks * sizeof(JBLOCK);
        }
    }
    // Two-pass quantization keeps all colour-converted rows.
    if (cinfo_.quantize_colors && cinfo_.two_pass_quantize) {
        total += std::uint64_t{cinfo_.output_width} * static_cast<std::uint64_t>(cinfo_.out_color_components) *
                 roundUp(cinfo_.output_height, 64);
    }
    return total;
}

void Decompressor::checkWholeImageBuffers() const {
    if (wholeImageBufferBytes() > wholeImageCap_) throw PictureTooLarge();
}

void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t pixels, bool inverted) {
    // With "amount of light" a = 255 - ink, each of red, green and blue is
    // a(colour ink) * a(black) / 255, rounded to nearest.
    for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

}  // namespace detail
}  // namespace pictures
