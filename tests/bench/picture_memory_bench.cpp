// The preview and the apply of hostile or huge picture files, one case per
// process, under Wine or Windows: the time taken, what the user is told, and
// the process's peak memory. scripts/picture-memory-bench.sh runs every case.
//   picture_memory_bench <folder> <case>
// Cases (the files are made in folder, sparse where the file system can):
//   huge-jpg-preview, huge-jpg-apply   6 GB that is no JPEG, named huge.jpg
//   large-bmp-preview                  a 24-bit bitmap of 20000 x 20000 (1.2 GB)
//   scans-preview, scans-apply         8000 x 8000 declared, 20 000 tiny scans
//   progressive-preview                a progressive 18000 x 18000 of 1.4 KB
//   make-photos                        makes photo.jpg, a 6000 x 4000 photo-like
//                                      JPEG, and photo6.jpg, the same tagged to
//                                      turn (Exif orientation 6), for the cases
//                                      below (in a process of its own, so that
//                                      their peaks are the conversion's)
//   photo-apply, turned-photo-apply    applies one of them
//   turned-photo-each-piece            the turned one converted with each piece
//                                      written at once (one write a row and
//                                      band), for comparison
#include "pictures/core/jpeg_convert.h"
//   png-zeros-preview, png-zeros-apply a PNG of 30000 x 30000 zeros (about 2.6 MB)
//   png-real-preview, png-real-apply   a PNG of 16000 x 16000 changing pixels
//   png-cut-preview                    that PNG cut off after 1 MB
//   gif-frames-preview, gif-frames-apply  a GIF of 5000 frames of 1000 x 1000
//   make-8k                            makes photo8k.png, an 8000 x 6000 photo-like
//                                      PNG (the script makes photo8k.webp of it
//                                      with cwebp), for the cases below
//   png-8k-apply, webp-8k-preview, webp-8k-apply  applies or previews one of them
//   make-tiff                          makes large.tif, a TIFF of 16384 x 16384
//                                      (deflate, strips of 64 rows; 2.6 MB)
//   tiff-preview, tiff-apply           previews or applies it (the system's codec)
//   webp-flat-apply                    applies flat8k.webp, 8000 x 6000 of one colour
//                                      (made by the script with cwebp): rows that
//                                      come far faster than the file is read
#include "pictures/preview.h"
#include "pictures/wallpaper.h"
#include "platform/process.h"
#include "platform/replacing_file.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/picture_files.h"
#include "support/system_picture_files.h"

#include <windows.h>
#include <psapi.h>
#include <zlib.h>
#include <winioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A file whose first bytes are start, zero-filled (sparse) up to size.
void makeFile(const std::string& path, const std::string& start, std::int64_t size) {
    const std::wstring wide = platform::widen(path);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0, returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    WriteFile(file, start.data(), static_cast<DWORD>(start.size()), &written, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

// Writes width and height into the JPEG's start-of-frame marker.
std::string withSize(std::string jpeg, unsigned width, unsigned height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width);
            break;
        }
    }
    return jpeg;
}

std::string bmpHeader(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    support::BmpFile f;
    f.width = static_cast<std::int32_t>(width);
    f.height = static_cast<std::int32_t>(height);
    f.sizeImage = stride * height;
    const support::Bytes b = f.bytes();
    return std::string(b.begin(), b.end());
}

// The bitmap written straight into a temporary file, each piece of a turned
// photo with a write of its own.
class EachPieceSink : public pictures::RandomAccessSink {
public:
    explicit EachPieceSink(const std::string& target) : file_(platform::services(), target) {
        if (!file_.create()) throw std::runtime_error("Cannot create file " + target);
    }
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (!file_.writeAt(offset, data, size)) throw std::runtime_error("Stream write error");
    }
    void finish() {
        if (!file_.finish() || !file_.commit()) throw std::runtime_error("Stream write error");
    }

private:
    platform::ReplacingFile file_;
};

// A photo-like picture: smooth shading with fine noise, so that it
// compresses as a camera's photo does.
support::Bytes photoJpeg(int width, int height) {
    support::Picture p{width, height, 3, support::Bytes(static_cast<std::size_t>(width) * height * 3)};
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const int v = (x * (c + 1) / 31 + y / 23 + static_cast<int>(noise % 9)) & 0xFF;
                p.samples[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<std::uint8_t>(v);
            }
    return support::encodeJpeg(p);
}

// Appends a PNG chunk.
void chunk(std::ofstream& out, const char* type, const std::string& data) {
    auto be32 = [&](std::uint32_t v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        out.write(b, 4);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An RGB PNG of width x height whose rows row(y, bytes) fills, compressed as
// it is made; the file is cut after cutAt bytes when that is given.
void makePng(const std::string& path, std::uint32_t width, std::uint32_t height,
             void (*row)(std::uint32_t, std::string&), std::size_t cutAt = 0) {
    std::ofstream out(path, std::ios::binary);
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::string header(13, '\0');
    for (int i = 0; i < 4; ++i) {
        header[i] = char(width >> (24 - 8 * i));
        header[4 + i] = char(height >> (24 - 8 * i));
    }
    header[8] = 8;
    header[9] = 2;
    chunk(out, "IHDR", header);
    z_stream z{};
    deflateInit(&z, 1);
    std::string line(1 + std::size_t{width} * 3, '\0'), packed(1 << 20, '\0');
    for (std::uint32_t y = 0; y <= height; ++y) {
        if (y < height) {
            line[0] = 0;
            std::string pixels(line.size() - 1, '\0');
            row(y, pixels);
            line.replace(1, pixels.size(), pixels);
        }
        z.next_in = reinterpret_cast<Bytef*>(line.data());
        z.avail_in = y < height ? static_cast<uInt>(line.size()) : 0;
        do {
            z.next_out = reinterpret_cast<Bytef*>(packed.data());
            z.avail_out = static_cast<uInt>(packed.size());
            deflate(&z, y < height ? Z_NO_FLUSH : Z_FINISH);
            const std::size_t n = packed.size() - z.avail_out;
            if (n) chunk(out, "IDAT", packed.substr(0, n));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IEND", "");
    out.close();
    if (cutAt) {
        std::ifstream in(path, std::ios::binary);
        std::string all(cutAt, '\0');
        in.read(all.data(), static_cast<std::streamsize>(cutAt));
        in.close();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << all;
    }
}

void zeros(std::uint32_t, std::string&) {}
// Smooth shading with fine noise, as photoJpeg's.
void photoLike(std::uint32_t y, std::string& pixels) {
    std::uint32_t noise = 2463534242u ^ (y * 2654435761u);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const std::size_t x = i / 3, c = i % 3;
        pixels[i] = char((x * (c + 1) / 31 + y / 23 + noise % 9) & 0xFF);
    }
}
void changing(std::uint32_t y, std::string& pixels) {
    for (std::size_t x = 0; x < pixels.size(); ++x) pixels[x] = char((x * 7 + y * 3 + (x * y >> 9)) & 0xFF);
}

// A TIFF of size x size 8-bit RGB in deflated strips of 64 rows of a slow
// gradient: a file under a megabyte that declares a gigabyte of pixels.
void makeDeflatedTiff(const std::string& path, std::uint32_t size) {
    constexpr std::uint32_t kStripRows = 64;
    const std::uint32_t strips = (size + kStripRows - 1) / kStripRows;
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
    };
    std::vector<std::string> data(strips);
    for (std::uint32_t s = 0; s < strips; ++s) {
        const std::uint32_t rows = std::min(kStripRows, size - s * kStripRows);
        std::string raw(std::size_t{rows} * size * 3, '\0');
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::size_t i = 0; i < std::size_t{size} * 3; ++i)
                raw[r * std::size_t{size} * 3 + i] = char((i / 768 + (s * kStripRows + r) / 64) & 0xFF);
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::string packed(packedSize, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 6);
        packed.resize(packedSize);
        data[s] = std::move(packed);
    }
    // Header, the strips, their offsets and sizes, the bits per sample, then the directory.
    std::string out = "II";
    le(out, 42, 2);
    le(out, 0, 4);  // the directory's place, filled in below
    std::string offsets, counts;
    for (const std::string& strip : data) {
        le(offsets, static_cast<std::uint32_t>(out.size()), 4);
        le(counts, static_cast<std::uint32_t>(strip.size()), 4);
        out += strip;
    }
    const auto offsetsAt = static_cast<std::uint32_t>(out.size());
    out += offsets;
    const auto countsAt = static_cast<std::uint32_t>(out.size());
    out += counts;
    const auto bitsAt = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 3; ++i) le(out, 8, 2);
    const auto directory = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = char(directory >> (8 * i));
    struct Entry { std::uint16_t tag, type; std::uint32_t count, value; };
    const Entry entries[] = {{256, 4, 1, size}, {257, 4, 1, size},        {258, 3, 3, bitsAt},
                             {259, 3, 1, 8},    {262, 3, 1, 2},           {273, 4, strips, offsetsAt},
                             {277, 3, 1, 3},    {278, 4, 1, kStripRows},  {279, 4, strips, countsAt},
                             {284, 3, 1, 1}};
    le(out, sizeof entries / sizeof entries[0], 2);
    for (const Entry& e : entries) {
        le(out, e.tag, 2);
        le(out, e.type, 2);
        le(out, e.count, 4);
        le(out, e.value, 4);  // a short in the first two bytes, little-endian
    }
    le(out, 0, 4);
    std::ofstream(path, std::ios::binary) << out;
}

// A GIF of frames copies of one frame of width x height.
void makeFramesGif(const std::string& path, int width, int height, int frames) {
    support::Bytes palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), 128});
    support::Bytes indices(std::size_t(width) * height);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = std::uint8_t(i * 31 >> 4);
    const support::Bytes one = support::makeGif(width, height, palette, {{0, 0, width, height, indices, -1}});
    // Header, screen descriptor and global table, then the frame, then ';'.
    const std::size_t start = 13 + 3 * (std::size_t{2} << (one[10] & 7));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(one.data()), static_cast<std::streamsize>(start));
    for (int f = 0; f < frames; ++f)
        out.write(reinterpret_cast<const char*>(one.data() + start), static_cast<std::streamsize>(one.size() - 1 - start));
    out.put(';');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_memory_bench <folder> <case>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "\\";
    const std::string which = argv[2];
    platform::ComOnDemand com;  // the system's codecs are COM objects, as in the program
    std::string path;
    bool apply = which.size() > 6 && which.compare(which.size() - 6, 6, "-apply") == 0;
    if (which.rfind("huge-jpg", 0) == 0) {
        path = folder + "huge.jpg";
        makeFile(path, "not a JPEG", std::int64_t{6} << 30);
    } else if (which == "large-bmp-preview") {
        path = folder + "large.bmp";
        makeFile(path, bmpHeader(20000, 20000), 54 + std::int64_t{60000} * 20000);
    } else if (which.rfind("scans", 0) == 0) {
        path = folder + "scans.jpg";
        const std::string jpeg = withSize(support::makeJpegWithScans(64, 48, 20000), 8000, 8000);
        std::ofstream(path, std::ios::binary) << jpeg;
    } else if (which == "progressive-preview") {
        path = folder + "progressive.jpg";
        support::JpegOptions options;
        options.progressive = true;
        support::Picture p{16, 16, 3, support::Bytes(16 * 16 * 3, 128)};
        const support::Bytes jpeg = support::encodeJpeg(p, options);
        std::ofstream(path, std::ios::binary) << withSize(std::string(jpeg.begin(), jpeg.end()), 18000, 18000);
    } else if (which == "make-photos") {
        const support::Bytes jpeg = photoJpeg(6000, 4000);
        const support::Bytes turned = support::withApp1(jpeg, support::exifPayload(6));
        std::ofstream(folder + "photo.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        std::ofstream(folder + "photo6.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(turned.data()), static_cast<std::streamsize>(turned.size()));
        return 0;
    } else if (which == "photo-apply" || which == "turned-photo-apply" || which == "turned-photo-each-piece") {
        path = folder + (which[0] == 't' ? "photo6.jpg" : "photo.jpg");
    } else if (which.rfind("png-zeros", 0) == 0) {
        path = folder + "zeros.png";
        makePng(path, 30000, 30000, zeros);
    } else if (which.rfind("png-real", 0) == 0 || which == "png-cut-preview") {
        path = folder + "real.png";
        makePng(path, 16000, 16000, changing, which == "png-cut-preview" ? std::size_t{1} << 20 : 0);
    } else if (which == "make-8k") {
        makePng(folder + "photo8k.png", 8000, 6000, photoLike);
        return 0;
    } else if (which == "png-8k-apply" || which.rfind("webp-8k", 0) == 0) {
        path = folder + (which[0] == 'p' ? "photo8k.png" : "photo8k.webp");
    } else if (which == "make-tiff") {
        makeDeflatedTiff(folder + "large.tif", 16384);
        return 0;
    } else if (which.rfind("tiff", 0) == 0) {
        path = folder + "large.tif";
    } else if (which == "webp-flat-apply") {
        path = folder + "flat8k.webp";
    } else if (which.rfind("gif-frames", 0) == 0) {
        path = folder + "frames.gif";
        makeFramesGif(path, 1000, 1000, 5000);
    } else {
        std::fprintf(stderr, "unknown case %s\n", which.c_str());
        return 2;
    }
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(platform::widen(path).c_str(), GetFileExInfoStandard, &attributes);
    const std::uint64_t fileSize = (std::uint64_t{attributes.nFileSizeHigh} << 32) | attributes.nFileSizeLow;

    PROCESS_MEMORY_COUNTERS before{};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    std::string outcome = "done";
    std::size_t kept = 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        if (which == "turned-photo-each-piece") {
            std::ifstream in(path, std::ios::binary);
            const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EachPieceSink sink(folder + "murvane.bmp");
            pictures::jpegToBmp(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size(), sink);
            sink.finish();
        } else if (apply && path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") != 0) {
            pictures::WallpaperBitmap(path, folder + "murvane.bmp").commit();
        } else if (apply) {
            pictures::writeJpegAsBitmap(path, folder + "murvane.bmp", false);
        } else {
            const pictures::PreviewImage image = pictures::loadPreviewPicture(path);
            kept = image.info.size() + image.bits.size();
            outcome = "shown " + std::to_string(image.dibWidth) + " x " + std::to_string(image.dibHeight);
        }
    } catch (const std::exception& e) {
        outcome = e.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PROCESS_MEMORY_COUNTERS after{};
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    // Wine counts little of the heap as private bytes: the working set tells.
    std::printf("%-20s file %8.1f MB  %6.2f s  peak working set %7.1f MB (%5.1f before)  kept %6zu bytes  -> %s\n",
                which.c_str(), fileSize / 1e6, seconds, after.PeakWorkingSetSize / 1e6, before.WorkingSetSize / 1e6,
                kept, outcome.c_str());
    if (path.find("photo") == std::string::npos && path.find("large.tif") == std::string::npos) DeleteFileW(platform::widen(path).c_str());
    DeleteFileW(platform::widen(folder + "murvane.bmp").c_str());
    return 0;
}
