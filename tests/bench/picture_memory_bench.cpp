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
#include "pictures/preview.h"
#include "pictures/wallpaper.h"
#include "platform/replacing_file.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/picture_files.h"

#include <windows.h>
#include <psapi.h>
#include <winioctl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_memory_bench <folder> <case>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "\\";
    const std::string which = argv[2];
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
    if (which.find("photo") == std::string::npos) DeleteFileW(platform::widen(path).c_str());
    DeleteFileW(platform::widen(folder + "murvane.bmp").c_str());
    return 0;
}
