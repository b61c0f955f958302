/*
 * Builds test picture files in memory. encodeJpeg runs libjpeg's compressor into a memory buffer
 * over a Picture's interleaved rows, and makeJpeg and makeJpegWithScans fill such a Picture and
 * pass it through. The JPEG bytes can then be reshaped: withApp1 splices an exifPayload segment in
 * after SOI, and makeJpegWithScans appends copies of the last scan. BmpFile::bytes lays out a
 * BMP's file header, info header, extra bytes and pixel bits field by field; makeBmp builds such a
 * file and bmpBitCount reads one back. put16 and put32 are the little-endian writers shared by the
 * BMP and Exif code.
 */
#include "support/picture_files.h"

#include <algorithm>
#include <cstdlib>

namespace support {

// Writes the low 16 bits of v, low byte first, and drops the higher bits, so put16(b, 0x12345)
// appends 45 23.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Writes the low half, then the high half, so put32(b, 0x01020304) appends 04 03 02 01.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v);
    put16(b, v >> 16);
}

Bytes encodeJpeg(const Picture& p, const JpegOptions& e) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates the output buffer itself and updates out and outSize as it grows; both are
    // complete only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = static_cast<JDIMENSION>(p.width);
    c.image_height = static_cast<JDIMENSION>(p.height);
    c.input_components = p.components;
    // An explicit inSpace wins; otherwise 1 component means gray and 3 means RGB.
    c.in_color_space = e.inSpace != JCS_UNKNOWN ? e.inSpace
                       : p.components == 1     ? JCS_GRAYSCALE
                       : p.components == 3     ? JCS_RGB
                                               : JCS_UNKNOWN;
    // jpeg_set_defaults reads in_color_space and resets every compression setting, so the colour
    // space, quality and sampling changes must all come after it.
    jpeg_set_defaults(&c);
    if (e.fileSpace != JCS_UNKNOWN) jpeg_set_colorspace(&c, e.fileSpace);
    // Only CMYK input gets the choice of writing the Adobe marker or leaving it out.
    if (c.in_color_space == JCS_CMYK) c.write_Adobe_marker = e.adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&c, e.quality, TRUE);
    // Sampling factors are set on the first component only; the others keep the value
    // jpeg_set_defaults gave them.
    if (c.num_components >= 3) {
        c.comp_info[0].h_samp_factor = e.hSamp;
        c.comp_info[0].v_samp_factor = e.vSamp;
    }
    if (e.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(p.width) * p.components;
    while (c.next_scanline < c.image_height) {
        // Row y starts at y * width * components in samples, so the rows are fed top-down without
        // being copied.
        JSAMPROW row = const_cast<JSAMPLE*>(p.samples.data() + c.next_scanline * rowBytes);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the buffer is freed; the buffer comes from jpeg_mem_dest,
    // and that allocation is released with free.
    Bytes jpeg(out, out + outSize);
    jpeg_destroy_compress(&c);
    std::free(out);
    return jpeg;
}

std::string makeJpeg(int width, int height, int components) {
    Picture p{width, height, components, Bytes(static_cast<std::size_t>(width) * height * components)};
    // Each sample is a ramp from 0 to 255 across the width, shifted by 80 per component and by 1
    // per row, and wrapped to 8 bits. For width 3, row 0, component 0, the values are 0, 127 and
    // 255. A width of 1 divides by 1, not 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < components; ++k)
                p.samples[(static_cast<std::size_t>(y) * width + x) * components + k] =
                    static_cast<std::uint8_t>((x * 255 / (width > 1 ? width - 1 : 1) + k * 80 + y) & 255);
    JpegOptions options;
    options.quality = 85;
    const Bytes jpeg = encodeJpeg(p, options);
    return std::string(jpeg.begin(), jpeg.end());
}

std::string makeJpegWithScans(int width, int height, int scans) {
    JpegOptions options;
    options.progressive = true;
    Picture p{width, height, 3, Bytes(static_cast<std::size_t>(width) * height * 3)};
    // i * 13 wrapped to a byte gives busy content that varies from one sample to the next.
    for (std::size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = static_cast<std::uint8_t>(i * 13);
    const Bytes jpeg = encodeJpeg(p, options);
    // The last scan runs from the last SOS marker (entropy-coded data never
    // holds FF DA) to the EOI that ends the file.
    std::size_t last = jpeg.size() - 2;
    while (last > 0 && !(jpeg[last] == 0xFF && jpeg[last + 1] == 0xDA)) --last;
    // The copied scan keeps its SOS header and entropy data but not the final two EOI bytes.
    const Bytes scan(jpeg.begin() + static_cast<long>(last), jpeg.end() - 2);
    // Counts the scans libjpeg wrote. If scans does not exceed that count, nothing is appended;
    // with 10 written and scans = 12, two copies follow.
    int count = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) ++count;
    // EOI is dropped, the copies are appended, and EOI is written again at the end.
    Bytes out(jpeg.begin(), jpeg.end() - 2);
    for (; count < scans; ++count) out.insert(out.end(), scan.begin(), scan.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return std::string(out.begin(), out.end());
}

// A headerSize of 12 gives the core layout with 16-bit dimensions. Any other value gives the
// 40-byte layout, zero-padded up to headerSize, or cut down to it when headerSize is below 40.
Bytes BmpFile::bytes() const {
    Bytes info;
    put32(info, headerSize);
    if (headerSize == 12) {
        put16(info, static_cast<std::uint32_t>(width));
        put16(info, static_cast<std::uint32_t>(height));
        put16(info, planes);
        put16(info, bpp);
    } else {
        put32(info, static_cast<std::uint32_t>(width));
        put32(info, static_cast<std::uint32_t>(height));
        put16(info, planes);
        put16(info, bpp);
        put32(info, compression);
        put32(info, sizeImage);
        // Both resolution fields are 0, and so is the important-colours field written below.
        put32(info, 0);
        put32(info, 0);
        put32(info, coloursUsed);
        put32(info, 0);
        info.resize(headerSize, 0);
    }
    // By default the pixel offset is 14 bytes of file header plus the info header plus
    // afterHeader: 14 + 40 + 0 = 54 for a default BmpFile.
    const std::uint32_t off = offBits.value_or(static_cast<std::uint32_t>(14 + info.size() + afterHeader.size()));
    Bytes f = {static_cast<std::uint8_t>(magic[0]), static_cast<std::uint8_t>(magic[1])};
    // The file-size field counts every byte before cut is applied, so a truncated file still
    // claims its full size.
    put32(f, static_cast<std::uint32_t>(14 + info.size() + afterHeader.size() + bits.size()));
    put32(f, 0);
    put32(f, off);
    f.insert(f.end(), info.begin(), info.end());
    f.insert(f.end(), afterHeader.begin(), afterHeader.end());
    f.insert(f.end(), bits.begin(), bits.end());
    // Removes cut bytes from the end; a cut larger than the file leaves it empty.
    f.resize(f.size() - std::min(cut, f.size()));
    return f;
}

// The TIFF data starts after the 6-byte prefix with the "II" or "MM" order mark and 42. The offset
// 8 that points to IFD0 is counted from that order mark, not from the start of the payload.
Bytes exifPayload(int orientation, bool bigEndian) {
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    // In big-endian mode p16 writes the high byte first, and p32 writes the high half first, so 8
    // becomes 00 00 00 08.
    auto p16 = [&](std::uint32_t v) {
        if (bigEndian) {
            b.push_back(static_cast<std::uint8_t>(v >> 8));
            b.push_back(static_cast<std::uint8_t>(v));
        } else {
            put16(b, v);
        }
    };
    auto p32 = [&](std::uint32_t v) {
        if (bigEndian) {
            p16(v >> 16);
            p16(v);
        } else {
            put32(b, v);
        }
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    p16(42);
    p32(8);  // IFD0 right after the header
    p16(2);  // two entries
    p16(0x010F);  // Make: ASCII, 4 bytes inline
    p16(2);
    p32(4);
    for (char ch : {'c', 'a', 'm', '\0'}) b.push_back(static_cast<std::uint8_t>(ch));
    p16(0x0112);  // Orientation: one SHORT, left-justified in the value field
    p16(3);
    p32(1);
    // The SHORT takes the first two bytes of the 4-byte value field, and the zero written next
    // pads the rest.
    p16(static_cast<std::uint32_t>(orientation));
    p16(0);
    p32(0);  // no next IFD
    return b;
}

// Keeps the two SOI bytes and inserts the segment after them. Its big-endian length counts itself
// plus the payload, so the 44-byte payload from exifPayload gives 00 2E.
Bytes withApp1(const Bytes& jpeg, const Bytes& payload) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.push_back(0xFF);
    out.push_back(0xE1);
    const std::size_t length = payload.size() + 2;
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::string makeBmp(int width, int height) {
    // Rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes per row, so the stride is
    // 12.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    BmpFile f;
    f.width = width;
    f.height = height;
    f.sizeImage = stride * static_cast<std::uint32_t>(height);
    f.bits.resize(f.sizeImage);
    // Byte i of the file is i * 7, counted from the start of the file.
    for (std::uint32_t i = 0; i < f.sizeImage; ++i) f.bits[i] = static_cast<std::uint8_t>((54 + i) * 7);
    const Bytes b = f.bytes();
    return std::string(b.begin(), b.end());
}

int bmpBitCount(const std::string& bmp) {
    // Needs at least 30 bytes to read the 16-bit field at offset 28.
    if (bmp.size() < 30 || bmp.compare(0, 2, "BM") != 0) return 0;
    // Offset 28 is 14 bytes of file header plus size, width and height of 4 bytes each plus 2
    // bytes of planes. That is where the 40-byte layout keeps the bit count.
    return static_cast<unsigned char>(bmp[28]) | (static_cast<unsigned char>(bmp[29]) << 8);
}

}  // namespace support
