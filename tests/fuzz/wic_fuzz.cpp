// A mutation fuzzer for the pictures the system's codecs decode, run under
// Wine (libFuzzer does not target Windows): seed files are mutated at random
// (byte flips, runs of set bytes, cuts, splices between seeds; PNG chunk
// checksums are mended afterwards so the mutations reach past them), each
// result written to a file and taken through the preview and the conversion.
//
//   wic_fuzz SEED_DIR WORK_DIR SECONDS [RANDOM_SEED]
//
// The input in work is WORK_DIR\current.<ext> before each run; a run that
// crashes leaves it there for the script to keep. Only the program's own
// messages are expected; any other exception is a finding (exit 1). Prints
// the number of runs, their rate and how each ended.
#include "pictures/wic_picture.h"

#include "platform/process.h"
#include "platform/text.h"
#include "support/system_picture_files.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Seed {
    std::string ext;
    Bytes bytes;
};

std::vector<Seed> readSeeds(const std::string& dir) {
    std::vector<Seed> seeds;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(platform::widen(dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return seeds;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = platform::narrow(found.cFileName);
        const auto dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        std::ifstream in(platform::widen(dir + "\\" + name).c_str(), std::ios::binary);
        seeds.push_back({name.substr(dot), Bytes(std::istreambuf_iterator<char>(in), {})});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return seeds;
}

// Rewrites the checksum of every whole chunk of a PNG.
void mendPngChecksums(Bytes& b) {
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        if (length > b.size() - at - 12) break;
        const std::uint32_t crc = support::crc32(b.data() + at + 4, length + 4);
        for (int i = 0; i < 4; ++i) b[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

Bytes mutate(const std::vector<Seed>& seeds, const Seed& seed, std::mt19937& rng) {
    Bytes b = seed.bytes;
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const int steps = 1 + static_cast<int>(pick(6));
    for (int s = 0; s < steps && !b.empty(); ++s) {
        switch (pick(6)) {
        case 0: b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8)); break;
        case 1: b[pick(b.size())] = static_cast<std::uint8_t>(pick(256)); break;
        case 2: {  // a run of one value, often 0x00 or 0xFF: sizes, lengths, counts
            const std::size_t at = pick(b.size()), n = 1 + pick(4);
            const std::uint8_t v = pick(3) == 0 ? 0xFF : pick(2) == 0 ? 0 : static_cast<std::uint8_t>(pick(256));
            for (std::size_t i = at; i < b.size() && i < at + n; ++i) b[i] = v;
            break;
        }
        case 3: b.resize(pick(b.size())); break;
        case 4: {  // a piece of another seed in place of a piece of this one
            const Seed& other = seeds[pick(seeds.size())];
            if (other.bytes.empty()) break;
            const std::size_t from = pick(other.bytes.size()), n = 1 + pick(64);
            const std::size_t at = pick(b.size());
            for (std::size_t i = 0; i < n && from + i < other.bytes.size() && at + i < b.size(); ++i)
                b[at + i] = other.bytes[from + i];
            break;
        }
        default: {  // bytes removed from the middle
            const std::size_t at = pick(b.size()), n = 1 + pick(16);
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + n)));
        }
        }
    }
    if (seed.ext == ".png" && pick(4) != 0) mendPngChecksums(b);
    return b;
}

// Checks that the conversion writes inside the file and every byte of it.
class CheckingSink : public pictures::RandomAccessSink {
public:
    void writeAt(std::uint64_t offset, const void*, std::size_t size) override {
        if (offset + size > limit) throw std::logic_error("write past the announced file");
        written += size;
    }
    std::uint64_t limit = 0;
    std::uint64_t written = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: wic_fuzz SEED_DIR WORK_DIR SECONDS [RANDOM_SEED]\n");
        return 2;
    }
    const platform::ComApartment apartment;
    const std::string seedDir = platform::narrow(argv[1]), work = platform::narrow(argv[2]);
    const double seconds = std::stod(platform::narrow(argv[3]));
    std::mt19937 rng(argc > 4 ? static_cast<unsigned>(std::stoul(platform::narrow(argv[4]))) : 1u);
    const std::vector<Seed> seeds = readSeeds(seedDir);
    if (seeds.empty()) {
        std::fprintf(stderr, "wic_fuzz: no seeds in %s\n", seedDir.c_str());
        return 2;
    }
    std::map<std::string, long> endings;
    long runs = 0;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (elapsed() < seconds) {
        const Seed& seed = seeds[runs % 8 == 0 ? runs / 8 % seeds.size() : rng() % seeds.size()];
        // Every eighth run takes a seed unchanged, in turn.
        const Bytes input = runs % 8 == 0 ? seed.bytes : mutate(seeds, seed, rng);
        const std::string path = work + "\\current" + seed.ext;
        {
            std::ofstream out(platform::widen(path).c_str(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        }
        ++runs;
        try {
            const pictures::PreviewImage preview = pictures::loadWicPreview(path, {0, 0, 200, 150});
            if (preview.dibWidth < 1 || preview.dibWidth > 200 || preview.dibHeight < 1 || preview.dibHeight > 150)
                throw std::logic_error("preview larger than the box");
            pictures::WicPicture picture(path);
            pictures::TurnedBgraRows seen(picture, picture.width(), picture.height(), picture.orientation());
            CheckingSink sink;
            sink.limit = pictures::bgraBitmapFileSize(seen.width(), seen.height());
            const pictures::ConvertResult result =
                pictures::bgraToBmp(seen.width(), seen.height(), seen, 0x00808080, sink);
            if (sink.written != result.fileSize || result.fileSize != sink.limit)
                throw std::logic_error("bitmap not written whole");
            ++endings["decoded"];
        } catch (const std::logic_error& e) {
            std::fprintf(stderr, "wic_fuzz: finding in %s: %s\n", path.c_str(), e.what());
            return 1;
        } catch (const std::exception& e) {
            ++endings[e.what()];
        }
    }
    const double took = elapsed();
    std::printf("wic_fuzz: %ld runs in %.0f s, %.1f runs/s, %zu seeds\n", runs, took, runs / took, seeds.size());
    for (const auto& [ending, count] : endings) std::printf("  %6ld  %s\n", count, ending.c_str());
    return 0;
}
