// Scratch folders and files for the tests: a fresh folder under the system's
// temporary folder, removed with everything in it at the end, and whole-file
// reads and writes. Paths are UTF-8.
#pragma once

#include <string>

namespace support {

class TempFolder {
public:
    // Makes the folder; the current directory at this moment is put back when
    // the folder goes (a test may have entered it, which would keep it alive).
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder in its long form, ending in a separator ("\" on Windows).
    const std::string& path() const { return path_; }
    // The same without the final separator.
    std::string folder() const { return path_.substr(0, path_.size() - 1); }
    // path() + name.
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
    std::string savedDirectory_;
};

// Removes the folder with everything in it, read-only, hidden and system
// entries included. A folder that does not exist is no error.
void removeTree(const std::string& folder);

// Writes bytes as the whole file; throws when that fails.
void writeFile(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
// Whether path names an existing file (a folder does not count).
bool fileExists(const std::string& path);
// Whether a temporary file of a replacement of target ("<target>.murvane-*.tmp",
// or the "<target>.tmp" of earlier versions) is there beside it.
bool temporaryFileLeft(const std::string& target);

}  // namespace support
