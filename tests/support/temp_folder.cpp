/*
 * Gives tests a scratch folder and whole-file helpers. The TempFolder constructor records the
 * current directory, creates a folder with a new name under the system's temporary folder, and
 * stores its long-form path with a trailing separator. The destructor restores that directory
 * first and then deletes the tree through removeTree. Every path passes between UTF-8 strings and
 * fs::path through native and utf8. temporaryFileLeft scans a target's folder for names of
 * leftover temporary files.
 */
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace support {
namespace {

namespace fs = std::filesystem;

// u8path reads the string as UTF-8, whatever the process's narrow code page is.
fs::path native(const std::string& path) { return fs::u8path(path); }

std::string utf8(const fs::path& path) { return path.u8string(); }

unsigned long processId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// The long form of an existing path (the system's temporary folder may be
// given in its short form, while the program reports folders in the long one).
fs::path longForm(const fs::path& path) {
#ifdef _WIN32
    wchar_t buffer[MAX_PATH + 1];
    // The path is returned unchanged unless the long form fits in the buffer. A result above
    // MAX_PATH is the size that would have been needed, and 0 means failure.
    const DWORD n = GetLongPathNameW(path.c_str(), buffer, MAX_PATH + 1);
    if (n > 0 && n <= MAX_PATH) return fs::path(std::wstring(buffer, n));
#endif
    return path;
}

#ifdef _WIN32
// Attributes are cleared before each deletion so that read-only entries can go. The walk is
// depth-first, the folder itself is removed last, and failures are ignored.
void removeWindowsTree(const std::wstring& dir) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = dir + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeWindowsTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(dir.c_str());
}
#endif

}  // namespace

TempFolder::TempFolder() {
    std::error_code ec;
    // If the current directory cannot be read, savedDirectory_ stays empty and the destructor does
    // not restore it.
    savedDirectory_ = utf8(fs::current_path(ec));
    const fs::path base = fs::temp_directory_path();
    // The counter is shared by every TempFolder in the process, and together with the process id
    // it keeps names apart between runs. When create_directory reports false, the next number is
    // tried.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path candidate =
            base / ("murvane-test-" + std::to_string(processId()) + "-" + std::to_string(++counter));
        if (fs::create_directory(candidate, ec)) {
            // Appending an empty path adds the trailing separator that path() promises.
            path_ = utf8(longForm(candidate) / "");
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + utf8(base));
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!savedDirectory_.empty()) fs::current_path(native(savedDirectory_), ec);
    removeTree(folder());
}

void removeTree(const std::string& folder) {
#ifdef _WIN32
    removeWindowsTree(native(folder).wstring());
#else
    std::error_code ec;
    fs::remove_all(native(folder), ec);
#endif
}

void writeFile(const std::string& path, const std::string& bytes) {
    // trunc discards any old content. A file that cannot be opened also leaves out failed, so that
    // case throws too.
    std::ofstream out(native(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(native(path), std::ios::binary);
    std::stringstream s;
    // When the file cannot be opened nothing is inserted, and the result is empty.
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(native(path), ec);
}

bool temporaryFileLeft(const std::string& target) {
    const fs::path t = native(target);
    const std::string name = utf8(t.filename());
    std::error_code ec;
    // An unreadable folder leaves the loop with nothing to visit, so the answer is false.
    for (const fs::directory_entry& e : fs::directory_iterator(t.parent_path(), ec)) {
        const std::string found = utf8(e.path().filename());
        // Matches exactly "<name>.tmp", or any name that starts with "<name>.murvane-" and ends in
        // ".tmp".
        if (found == name + ".tmp" || (found.rfind(name + ".murvane-", 0) == 0 && found.size() > 4 &&
                                       found.compare(found.size() - 4, 4, ".tmp") == 0))
            return true;
    }
    return false;
}

}  // namespace support
