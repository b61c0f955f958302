// Benchmark of the JPEG to BMP conversion and the preview decode (native, POSIX).
//
//   jpeg_bench make-image OUT.ppm|OUT.pgm WIDTH HEIGHT
//       writes a test picture: smooth gradients and waves with noise on top
//   jpeg_bench convert IN.jpg OUT.bmp
//       one conversion, the picture read a piece at a time (FileSource) and
//       the bitmap written through FileSink, which reads back as the
//       program's file does (run as a child to measure it)
//   jpeg_bench idle
//       does nothing: the resident size of a process that only started
//   jpeg_bench compare IN.jpg WORKDIR RUNS
//       times `convert`, `djpeg -bmp` and `djpeg -outfile /dev/null` (the
//       decode alone, its rows thrown away) as child processes (best of RUNS),
//       reads their peak resident sizes from wait4(), times the preview
//       against the full decode in this process, and prints the ratios.
//   jpeg_bench tag6 IN.jpg OUT.jpg
//       writes the picture tagged with Exif orientation 6
//   jpeg_bench turned IN.jpg WORKDIR RUNS
//       the same picture tagged with Exif orientation 6 (a portrait photo
//       stored on its side): times and peaks of converting it turned, of
//       converting it untagged, and of `jpegtran -rotate 90` + `djpeg -bmp`.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/core/jpeg_convert.h"
#include "pictures/core/jpeg_preview.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Writes the bitmap to a file descriptor with pwrite, and reads it back
// with pread (a turned photo is put in order in the file's place).
class FileSink : public pictures::RandomAccessSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        whole(::pwrite, static_cast<const char*>(data), size, offset, "Stream write error");
    }
    bool readsBack() const override { return true; }
    void readAt(std::uint64_t offset, void* data, std::size_t size) override {
        whole(::pread, static_cast<char*>(data), size, offset, "Stream read error");
    }

private:
    // Repeats a positional read or write until all size bytes are done.
    template <typename Call, typename Byte>
    void whole(Call call, Byte* p, std::size_t size, std::uint64_t offset, const char* failure) {
        while (size > 0) {
            const ssize_t n = call(fd_, p, size, static_cast<off_t>(offset));
            if (n <= 0) throw std::runtime_error(failure);
            p += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
    }

    int fd_;
};

// Reads the picture a piece at a time with pread, as the program reads its
// picture files.
class FileSource : public pictures::ByteSource {
public:
    explicit FileSource(const char* path) : fd_(::open(path, O_RDONLY)) {
        struct stat st{};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw std::runtime_error(std::string("cannot read ") + path);
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    std::uint64_t size() const override { return size_; }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const ssize_t n = ::pread(fd_, buffer, count, static_cast<off_t>(position_));
        if (n < 0) throw std::runtime_error("Stream read error");
        position_ += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
    }
    void skip(std::uint64_t count) override { position_ += std::min(count, size_ - std::min(position_, size_)); }
    void rewind() override { position_ = 0; }

private:
    int fd_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

class DiscardSink : public pictures::RandomAccessSink {
public:
    void writeAt(std::uint64_t, const void*, std::size_t size) override { written += size; }
    std::uint64_t written = 0;
};

std::vector<std::uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A photo-like test picture: smooth shading and waves, tiles with hard
// edges, fine noise that is mostly in brightness (as after a camera's own
// processing) with a little in colour.
int makeImage(const std::string& path, int width, int height) {
    const bool gray = path.size() > 4 && path.compare(path.size() - 4, 4, ".pgm") == 0;
    const int channels = gray ? 1 : 3;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 1;
    std::fprintf(out, "P%d\n%d %d\n255\n", gray ? 5 : 6, width, height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
    std::uint32_t noise = 2463534242u;
    auto next = [&noise] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return noise;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int luma = static_cast<int>(next() % 17) - 8;
            const bool tile = ((x / 400) + (y / 300)) % 3 == 0;
            for (int ch = 0; ch < channels; ++ch) {
                const double smooth = 128 + 60 * std::sin((x + 700 * ch) / 190.0) * std::cos(y / 230.0) +
                                      50.0 * (x + y) / (width + height) - 25 + (tile ? 30 - 25 * ch : 0);
                const double v = smooth + luma + static_cast<int>(next() % 5) - 2;
                row[static_cast<std::size_t>(x) * channels + ch] =
                    static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

int convert(const char* in, const char* out) {
    FileSource jpeg(in);
    const int fd = ::open(out, O_RDWR | O_CREAT | O_TRUNC, 0644);  // read too: a turned photo is read back
    if (fd < 0) return 1;
    FileSink sink(fd);
    pictures::jpegToBmp(jpeg, sink);
    return ::close(fd) == 0 ? 0 : 1;
}

struct ChildRun {
    double seconds;
    long maxRssKb;
    double cpuSeconds = 0;  // user + system, all threads
};

// Runs argv as a child process; its wall time and peak resident size.
ChildRun runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds, usage.ru_maxrss, cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

ChildRun bestOf(int runs, const std::vector<std::string>& args) {
    ChildRun best{1e30, 0};
    for (int i = 0; i < runs; ++i) {
        const ChildRun r = runChild(args);
        best.seconds = std::min(best.seconds, r.seconds);
        best.maxRssKb = std::max(best.maxRssKb, r.maxRssKb);
    }
    return best;
}

template <typename F>
double bestSeconds(int runs, F&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Same pixel rows (djpeg leaves biSizeImage 0, so the headers differ).
bool samePixels(const std::string& a, const std::string& b) {
    const std::vector<std::uint8_t> x = readFile(a.c_str());
    const std::vector<std::uint8_t> y = readFile(b.c_str());
    return x.size() == y.size() && x.size() > 54 && std::equal(x.begin() + 54, x.end(), y.begin() + 54);
}

int compare(const std::string& self, const std::string& in, const std::string& dir, int runs) {
    struct stat st{};
    if (::stat(in.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + in);
    const double fileMiB = static_cast<double>(st.st_size) / (1 << 20);
    const std::string ours = dir + "/ours.bmp";
    const std::string theirs = dir + "/djpeg.bmp";

    // Take turns so that none gets a quieter machine.
    ChildRun oursBest{1e30, 0}, djpegBest{1e30, 0}, floorBest{1e30, 0};
    auto keep = [](ChildRun& best, const ChildRun& r) {
        best = {std::min(best.seconds, r.seconds), std::max(best.maxRssKb, r.maxRssKb),
                r.seconds < best.seconds ? r.cpuSeconds : best.cpuSeconds};
    };
    for (int i = 0; i < runs; ++i) {
        keep(oursBest, runChild({self, "convert", in, ours}));
        keep(djpegBest, runChild({"djpeg", "-bmp", "-outfile", theirs, in}));
        keep(floorBest, runChild({"djpeg", "-outfile", "/dev/null", in}));
    }
    const ChildRun idle = bestOf(3, {self, "idle"});

    const std::vector<std::uint8_t> jpeg = readFile(in.c_str());
    const pictures::JpegInfo info = pictures::readJpegInfo(jpeg.data(), jpeg.size());
    // The full decode produces the whole bitmap in memory, as the preview
    // produces its small one; decoding into a sink that drops the rows is
    // shown too: that is libjpeg's decode alone.
    const double full = bestSeconds(runs, [&] {
        pictures::VectorSink sink;
        pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
    });
    const double decodeOnly = bestSeconds(runs, [&] {
        DiscardSink sink;
        pictures::jpegToBmp(jpeg.data(), jpeg.size(), sink);
    });
    const double preview = bestSeconds(runs, [&] { pictures::decodeJpegPreview(jpeg.data(), jpeg.size()); });

    const double oursMiB = (oursBest.maxRssKb - idle.maxRssKb) / 1024.0;
    const double allowedMiB = fileMiB + 16;
    std::printf("picture          %s: %ux%u, %d component(s), %.2f MiB\n", in.c_str(), info.width, info.height,
                info.components, fileMiB);
    if (info.components == 3)
        std::printf("pixels as djpeg  %s\n", samePixels(ours, theirs) ? "identical" : "DIFFERENT");
    else
        std::printf("pixels as djpeg  not comparable (ours dithered to 236 levels, djpeg's 256)\n");
    std::printf("conversion       ours %.3f s, djpeg -bmp %.3f s (best of %d, whole processes)\n",
                oursBest.seconds, djpegBest.seconds, runs);
    std::printf("  ratio time     %.3f (target <= 0.75)\n", oursBest.seconds / djpegBest.seconds);
    std::printf("decode floor     djpeg -outfile /dev/null %.3f s: ours / floor %.3f%s\n", floorBest.seconds,
                oursBest.seconds / floorBest.seconds, info.components == 3 ? " (target <= 1.2)" : "");
    // Above 1 when the bitmap is written on a second core while the next rows are decoded.
    std::printf("  ours CPU/wall  %.3f s user + system in %.3f s: %.2f\n", oursBest.cpuSeconds, oursBest.seconds,
                oursBest.cpuSeconds / oursBest.seconds);
    std::printf("peak RSS         ours %.1f MiB, idle process %.1f MiB, djpeg %.1f MiB (wait4 ru_maxrss)\n",
                oursBest.maxRssKb / 1024.0, idle.maxRssKb / 1024.0, djpegBest.maxRssKb / 1024.0);
    std::printf("  ours - idle    %.1f MiB vs file + 16 MiB = %.1f MiB: ratio %.3f (target <= 1)\n", oursMiB,
                allowedMiB, oursMiB / allowedMiB);
    std::printf("preview          %.4f s vs full decode to a bitmap in memory %.4f s (in process, best of %d)\n",
                preview, full, runs);
    std::printf("  ratio time     %.3f (target <= 0.5)\n", preview / full);
    std::printf("  for reference  decode with rows dropped %.4f s: preview / that %.3f\n", decodeOnly,
                preview / decodeOnly);
    // The time target is for colour: gray pictures are dithered to 236 levels
    // (Floyd-Steinberg), work djpeg -bmp does not do.
    const bool timed = info.components == 3;
    const bool met = (!timed || (oursBest.seconds <= 0.75 * djpegBest.seconds &&
                                 oursBest.seconds <= 1.2 * floorBest.seconds)) &&
                     oursMiB <= allowedMiB &&
                     preview <= 0.5 * full;
    std::printf("targets          %s%s\n", met ? "met" : "NOT met",
                timed ? "" : " (conversion time target is for colour pictures only)");
    return 0;
}

// The JPEG with an APP1 Exif segment saying "turn 90 degrees clockwise".
std::vector<std::uint8_t> taggedSix(const std::vector<std::uint8_t>& jpeg) {
    static const std::uint8_t segment[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                                           0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), std::begin(segment), std::end(segment));
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Writes the JPEG in, tagged with Exif orientation 6, to out.
int tagSix(const char* in, const char* out) {
    const std::vector<std::uint8_t> bytes = taggedSix(readFile(in));
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file ? 0 : 1;
}

int turned(const std::string& self, const std::string& in, const std::string& dir, int runs) {
    // This process stays small until every child has run: a child started
    // from it (vfork) is charged the pages this process had as its own peak.
    // The tagged copy is made by a child for that reason.
    const ChildRun idle = bestOf(3, {self, "idle"});
    const std::string tagged = dir + "/tagged6.jpg";
    runChild({self, "tag6", in, tagged});
    const std::string ours = dir + "/turned.bmp", plain = dir + "/plain.bmp";
    const std::string rotated = dir + "/rotated.jpg", theirs = dir + "/rotated.bmp";
    ChildRun turnedBest{1e30, 0}, plainBest{1e30, 0}, tranBest{1e30, 0}, djpegBest{1e30, 0}, pairBest{1e30, 0};
    auto keep = [](ChildRun& best, const ChildRun& r) {
        best = {std::min(best.seconds, r.seconds), std::max(best.maxRssKb, r.maxRssKb)};
    };
    for (int i = 0; i < runs; ++i) {
        keep(turnedBest, runChild({self, "convert", tagged, ours}));
        keep(plainBest, runChild({self, "convert", in, plain}));
        const ChildRun t = runChild({"jpegtran", "-rotate", "90", "-outfile", rotated, in});
        const ChildRun d = runChild({"djpeg", "-bmp", "-outfile", theirs, rotated});
        keep(tranBest, t);
        keep(djpegBest, d);
        keep(pairBest, {t.seconds + d.seconds, std::max(t.maxRssKb, d.maxRssKb)});
    }
    const std::vector<std::uint8_t> a = readFile(ours.c_str()), b = readFile(theirs.c_str());
    int most = 0;
    std::size_t differ = 0;
    if (a.size() == b.size())
        for (std::size_t i = 54; i < a.size(); ++i) {
            const int d = std::abs(int{a[i]} - int{b[i]});
            most = std::max(most, d);
            differ += d != 0;
        }
    auto mib = [](long kb) { return kb / 1024.0; };
    std::printf("picture          %s turned by Exif orientation 6\n", in.c_str());
    std::printf("conversion       turned %.3f s, peak %.1f MiB (%.1f over idle)\n", turnedBest.seconds,
                mib(turnedBest.maxRssKb), mib(turnedBest.maxRssKb - idle.maxRssKb));
    std::printf("                 untagged %.3f s, peak %.1f MiB (%.1f over idle)\n", plainBest.seconds,
                mib(plainBest.maxRssKb), mib(plainBest.maxRssKb - idle.maxRssKb));
    const double timeRatio = turnedBest.seconds / plainBest.seconds;
    const double extraMiB = mib(turnedBest.maxRssKb - plainBest.maxRssKb);
    std::printf("  turned/untagged time %.3f (target <= 1.3), peak over idle %.3f\n", timeRatio,
                static_cast<double>(turnedBest.maxRssKb - idle.maxRssKb) / (plainBest.maxRssKb - idle.maxRssKb));
    std::printf("  turned peak - untagged peak %.1f MiB (target <= 16)\n", extraMiB);
    std::printf("targets          %s\n", timeRatio <= 1.3 && extraMiB <= 16 ? "met" : "NOT met");
    std::printf("jpegtran -rotate 90 + djpeg -bmp  %.3f s (%.3f + %.3f), peak %.1f MiB (jpegtran %.1f, djpeg %.1f)\n",
                pairBest.seconds, tranBest.seconds, djpegBest.seconds, mib(pairBest.maxRssKb),
                mib(tranBest.maxRssKb), mib(djpegBest.maxRssKb));
    std::printf("  turned/those time %.3f, peak %.3f (best of %d, whole processes)\n",
                turnedBest.seconds / pairBest.seconds, static_cast<double>(turnedBest.maxRssKb) / pairBest.maxRssKb,
                runs);
    if (a.size() != b.size())
        std::printf("pixels           sizes differ: ours %zu bytes, theirs %zu\n", a.size(), b.size());
    else
        std::printf("pixels           %zu of %zu bytes differ from the rotated JPEG's decode, by at most %d\n",
                    differ, a.size() - 54, most);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "make-image" && argc == 5) return makeImage(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
        if (mode == "convert" && argc == 4) return convert(argv[2], argv[3]);
        if (mode == "idle" && argc == 2) return maxRssKb() > 0 ? 0 : 1;
        if (mode == "tag6" && argc == 4) return tagSix(argv[2], argv[3]);
        if (mode == "compare" && argc == 5) return compare(argv[0], argv[2], argv[3], std::atoi(argv[4]));
        if (mode == "turned" && argc == 5) return turned(argv[0], argv[2], argv[3], std::atoi(argv[4]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jpeg_bench: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see the comment at the top of jpeg_bench.cpp\n");
    return 2;
}
