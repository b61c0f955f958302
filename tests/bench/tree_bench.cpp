// The reading of a whole tree of pictures against the system's own listing
// of the same tree (cmd /c dir /s /b), under Wine or Windows, and the memory
// the pictures found take against their paths' own bytes.
// scripts/tree-bench.sh makes the tree and runs this.
//   tree_bench <folder>
#include "pictures/tree_reader.h"
#include "platform/text.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// cmd /c dir /s /b <folder> > NUL, from its start to its end.
double listingTime(const std::string& folder) {
    std::wstring command = L"cmd /c dir /s /b \"" + platform::widen(folder) + L"\" > NUL";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    const Clock::time_point began = Clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &start,
                        &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    const double taken = seconds(began);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return taken;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tree_bench <folder>\n");
        return 2;
    }
    const std::string folder = platform::narrow(argv[1]);
    // Each side three times, the best of each: the first runs warm the caches.
    double ours = 1e9, theirs = 1e9;
    pictures::TreeReading reading;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point began = Clock::now();
        reading = pictures::readTreeNow(folder);
        const double read = seconds(began);
        ours = std::min(ours, read);
        const double listed = listingTime(folder);
        if (listed < 0) {
            std::fprintf(stderr, "cmd could not be started\n");
            return 1;
        }
        theirs = std::min(theirs, listed);
        std::printf("run %d: tree %.3f s, cmd %.3f s\n", run + 1, read, listed);
        std::fflush(stdout);
    }
    std::size_t pathBytes = 0;
    for (std::size_t i = 0; i < reading.tree.size(); ++i) pathBytes += reading.tree.folderOf(i).size() + 1 + reading.tree.name(i).size();
    const std::size_t pictures = reading.tree.size();
    const std::size_t allowed = pathBytes + 64 * pictures;
    std::printf("tree: %zu pictures, %.3f s; cmd /c dir /s /b: %.3f s; ratio %.2f (target at most 1.2)\n", pictures,
                ours, theirs, ours / theirs);
    std::printf("memory: %zu bytes; paths %zu bytes + 64 a picture = %zu; ratio %.2f (target at most 1.0)\n",
                reading.tree.memoryBytes(), pathBytes, allowed,
                static_cast<double>(reading.tree.memoryBytes()) / static_cast<double>(allowed));
    return 0;
}
