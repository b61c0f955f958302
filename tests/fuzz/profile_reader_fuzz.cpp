// Fuzz target under Wine: arbitrary bytes as a settings file, given to our
// reader and to the system's profile reader; every answer must agree.
// libFuzzer does not build for Windows here, so the file brings its own
// driver (main): it mutates generated files and the seeds for a set time and
// counts the inputs on which the readers differ, keeping each in the findings.
//   profile_reader_fuzz.exe [-max_total_time=S] [-seed=N] [-artifact_prefix=DIR\] [SEED_DIR...]
// With -runs=0 it only checks every seed once, as libFuzzer replays a corpus
// (the test run does that), and fails when there is none.
#include "support/win_profile_readers.h"

#include "platform/text.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string scratchFolder() {
    static const std::string folder = [] {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        std::string path = platform::narrow(temp) + "murvane-reader-fuzz\\";
        CreateDirectoryW(platform::widen(path).c_str(), nullptr);
        return path;
    }();
    return folder;
}

std::vector<wintest::ReaderDifference> check(const std::uint8_t* data, std::size_t size) {
    return wintest::compareProfileReaders(std::string(reinterpret_cast<const char*>(data), size), scratchFolder());
}

// Pieces a mutation inserts: what the readers look at.
const std::string kTokens[] = {"[", "]", "=", "\r\n", "\n", "\r", ";", "\"", "'", " ", "\t", "\x1A", "\x0B",
                               "[Option]", "min", "MIN", "Selected", "fpath", "\xC2\xA0", "\xEF\xBB\xBF",
                               "\xFF\xFE", "\xFE\xFF", std::string(1, '\0')};

std::string mutated(std::string input, std::mt19937& random) {
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::size_t steps = 1 + below(4);
    for (std::size_t s = 0; s < steps; ++s) {
        const std::size_t at = input.empty() ? 0 : below(input.size() + 1);
        switch (below(5)) {
        case 0:  // flip a byte
            if (!input.empty()) input[at % input.size()] = static_cast<char>(below(256));
            break;
        case 1:  // remove a run
            if (!input.empty()) input.erase(at % input.size(), 1 + below(8));
            break;
        case 2: {  // insert a token
            input.insert(at, kTokens[below(sizeof kTokens / sizeof kTokens[0])]);
            break;
        }
        case 3:  // repeat a run
            if (!input.empty()) {
                const std::size_t from = at % input.size();
                input.insert(at, input.substr(from, 1 + below(16)));
            }
            break;
        default:  // insert a byte
            input.insert(at, 1, static_cast<char>(below(256)));
        }
    }
    return input;
}

std::vector<std::string> seedsIn(const std::string& folder) {
    std::vector<std::string> seeds;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(platform::widen(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return seeds;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::ifstream in(platform::widen(folder + "\\" + platform::narrow(found.cFileName)).c_str(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        seeds.push_back(s.str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!check(data, size).empty()) __builtin_trap();
    return 0;
}

int main(int argc, char** argv) {
    double seconds = 60;
    unsigned seed = static_cast<unsigned>(GetTickCount());
    std::string findings;
    std::vector<std::string> corpus;
    bool replayOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-runs=0") replayOnly = true;
        else if (arg.rfind("-max_total_time=", 0) == 0) seconds = std::stod(arg.substr(16));
        else if (arg.rfind("-seed=", 0) == 0) seed = static_cast<unsigned>(std::stoul(arg.substr(6)));
        else if (arg.rfind("-artifact_prefix=", 0) == 0) findings = arg.substr(17);
        else for (std::string& s : seedsIn(arg)) corpus.push_back(std::move(s));
    }
    if (replayOnly) {
        unsigned long long differing = 0;
        for (const std::string& input : corpus) {
            const auto differences = check(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
            if (differences.empty()) continue;
            ++differing;
            std::printf("difference: %s\n", wintest::describe(differences.front()).c_str());
        }
        std::printf("profile_reader_fuzz: %zu seed files checked, %llu differ\n", corpus.size(), differing);
        std::fflush(stdout);
        return corpus.empty() || differing ? 1 : 0;
    }
    std::printf("profile_reader_fuzz: seed %u, %zu seed files, %.0f s\n", seed, corpus.size(), seconds);
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    unsigned long long runs = 0, differing = 0;
    while (elapsed() < seconds) {
        // Half of the inputs are new generated files, half mutate a known one.
        std::string input = wintest::generatedProfile(random);
        if (!corpus.empty() && random() % 2) input = corpus[random() % corpus.size()];
        if (random() % 4) input = mutated(input, random);
        const auto differences = check(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
        if (differences.empty()) continue;
        ++differing;
        std::printf("difference %llu: %s\n", differing, wintest::describe(differences.front()).c_str());
        if (!findings.empty()) {
            std::ofstream out(platform::widen(findings + "difference-" + std::to_string(differing)).c_str(),
                              std::ios::binary);
            out << input;
        }
        if (corpus.size() < 4096) corpus.push_back(input);
    }
    std::printf("stat::number_of_executed_units: %llu\n", runs);
    std::printf("stat::average_exec_per_sec: %.0f\n", runs / (elapsed() > 0 ? elapsed() : 1));
    std::printf("stat::differences: %llu\n", differing);
    std::fflush(stdout);
    return differing ? 1 : 0;
}
