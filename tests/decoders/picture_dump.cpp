// Decodes a PNG, GIF or WebP file as the program does and writes what it got
// as a PAM file (RGB_ALPHA, 8 bits) to standard output: the whole picture, read
// in the conversion's bands, or with --sample W H the preview's sampling, or
// with --bitmap RRGGBB the 24-bit bitmap file the conversion writes (its
// transparency over that colour), read back.
// Used by tests/decoders/linked_decoders_test.sh against the formats' own
// reference decoders. Exit codes: 0 decoded, 2 damaged, 3 too large, 1 other.
#include "pictures/core/bmp_layout.h"
#include "pictures/core/decoded_rows.h"
#include "pictures/core/linked_decoders.h"
#include "pictures/core/jpeg_errors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

void writePam(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t>& bgra) {
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    std::printf("P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width, height);
    std::fwrite(bgra.data(), 1, bgra.size(), stdout);
}

// The pixels of the bottom-up 24-bit bitmap file, top-down BGRA.
std::vector<std::uint8_t> bitmapPixels(const std::vector<std::uint8_t>& file, std::uint32_t width, std::uint32_t height) {
    const auto stride = static_cast<std::size_t>(pictures::detail::dibStride(width, 24));
    std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = file.data() + pictures::kBgraBitmapPixelsOffset + (height - 1 - y) * stride + x * 3;
            std::uint8_t* q = bgra.data() + (std::size_t{y} * width + x) * 4;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = 255;
        }
    return bgra;
}

// Every byte of the bitmap written exactly once: none twice, none left out.
class CheckedSink : public pictures::VectorSink {
public:
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (written_.size() < offset + size) written_.resize(offset + size, 0);
        for (std::size_t i = 0; i < size; ++i)
            if (written_[offset + i]++) throw std::runtime_error("a byte of the bitmap written twice");
        VectorSink::writeAt(offset, data, size);
    }
    void check(std::uint64_t fileSize) const {
        if (written_.size() != fileSize || std::count(written_.begin(), written_.end(), 0) != 0)
            throw std::runtime_error("the bitmap is not written whole");
    }

private:
    std::vector<std::uint8_t> written_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool bitmap = argc == 4 && std::strcmp(argv[2], "--bitmap") == 0;
    if (argc != 2 && !(argc == 5 && std::strcmp(argv[2], "--sample") == 0) && !bitmap) {
        std::fprintf(stderr, "usage: picture_dump FILE [--sample WIDTH HEIGHT | --bitmap RRGGBB]\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pictures::MemorySource file(bytes.data(), bytes.size());
    try {
        auto picture = pictures::openLinkedPicture(file);
        if (!picture) {
            std::fprintf(stderr, "no linked decoder takes %s\n", argv[1]);
            return 1;
        }
        std::vector<std::uint8_t> bgra;
        if (argc == 5) {
            const auto w = static_cast<std::uint32_t>(std::atoi(argv[3]));
            const auto h = static_cast<std::uint32_t>(std::atoi(argv[4]));
            bgra = picture->sampled(w, h);
            writePam(w, h, bgra);
            return 0;
        }
        const std::uint32_t width = picture->width(), height = picture->height();
        if (bitmap) {
            const auto rgb = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 16));
            const std::uint32_t colorref = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
            CheckedSink sink;
            const pictures::ConvertResult result = picture->toBmp(colorref, sink, nullptr);
            sink.check(result.fileSize);
            bgra = bitmapPixels(sink.bytes(), width, height);
            writePam(width, height, bgra);
            return 0;
        }
        bgra.resize(std::size_t{width} * height * 4);
        // Bands of a few rows, as the conversion asks for them.
        const std::uint32_t band = 7;
        for (std::uint32_t top = 0; top < height; top += band)
            picture->read(top, std::min(band, height - top), bgra.data() + std::size_t{top} * width * 4);
        writePam(width, height, bgra);
        return 0;
    } catch (const pictures::PictureDamaged& e) {
        std::fprintf(stderr, "damaged: %s\n", e.what());
        return 2;
    } catch (const pictures::PictureTooLarge&) {
        std::fprintf(stderr, "too large\n");
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
