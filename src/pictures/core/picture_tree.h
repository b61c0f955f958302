// The pictures of a whole tree of folders: which files of a folder are
// pictures (the same patterns as the picture list), the order of the walk,
// its bounds, and a compact store of what was found. The reading itself goes
// through a FolderSource, so that the rules need no file system.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

// One entry of a folder as the system lists it.
struct FolderEntry {
    std::string name;       // long name, UTF-8
    std::string shortName;  // the 8.3 name where the volume keeps one, else empty
    std::uint32_t attributes = 0;
};

// Who a folder is, whatever path led to it: the volume's serial number and
// the folder's index on it. Two paths with the same identity are one folder
// (a junction or a symbolic link leads back to one already seen).
struct FolderIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool known = false;  // false: the system gave none; the folder is then never taken for another
    bool operator==(const FolderIdentity& o) const { return known && o.known && volume == o.volume && index == o.index; }
};

// Where the walk reads folders from.
class FolderSource {
public:
    virtual ~FolderSource() = default;
    // Every entry of the folder (no "." and ".."), and its identity. False when
    // the folder cannot be read: it is passed over.
    virtual bool readFolder(const std::string& path, FolderIdentity& identity, std::vector<FolderEntry>& entries) = 0;
    // Sorts names in the order the picture list and the folder list show them.
    virtual void sortNames(std::vector<std::string>& names) = 0;
};

// Whether a folder's entry is a picture of the picture list's mask: a file the
// list takes (not hidden, system or a folder) whose long or short name one of
// the mask's patterns matches, as the system's search matches them.
bool isListedPicture(const FolderEntry& entry);

// Whether a pattern of the mask matches a name as the system's file search
// matches the mask's patterns: "*" any run of characters, "?" any one, the
// letter case of A-Z ignored.
bool wildcardMatches(std::string_view pattern, std::string_view name);

// The pictures found, stored compactly: each folder's path once, the names
// one after another in one buffer. A picture costs its name's bytes and
// eight bytes more.
class PictureTree {
public:
    std::size_t size() const { return pictures_.size(); }
    bool empty() const { return pictures_.empty(); }
    // The full path of picture i.
    std::string path(std::size_t i) const;
    std::string_view name(std::size_t i) const;
    const std::string& folderOf(std::size_t i) const { return folders_[pictures_[i].folder]; }
    // The first picture with that path (letter case of A-Z ignored); size() when none.
    std::size_t find(const std::string& path) const;
    // The bytes the store holds on the heap.
    std::size_t memoryBytes() const;

    // Building: a folder, then the names of its pictures.
    void addFolder(const std::string& path);
    void addPicture(std::string_view name);  // to the folder added last
    void shrink();

private:
    struct Entry {
        std::uint32_t folder;
        std::uint32_t name;  // offset of the name in names_, which ends with a NUL
    };
    std::vector<std::string> folders_;
    std::vector<Entry> pictures_;
    std::string names_;
};

struct TreeBounds {
    std::size_t pictures = 100000;
    int levels = 32;  // the chosen folder is level 1
};

struct TreeReading {
    PictureTree tree;
    bool pictureBoundReached = false;  // more pictures were there than the bound takes
    bool levelBoundReached = false;    // folders lay deeper than the bound goes
    std::size_t unreadableFolders = 0;
    std::size_t loopsPassedOver = 0;   // folders reached a second time through a link
    bool cancelled = false;            // stopped by the caller: tree holds what was read until then
};

// Reads the tree under root: the folder's own pictures in the picture list's
// order, then each sub-folder the folder list shows, in its order, depth
// first. Folders that cannot be read are passed over; a folder already walked
// is not walked again. cancel, when given, is looked at before every folder.
TreeReading readPictureTree(FolderSource& source, const std::string& root, const TreeBounds& bounds = {},
                            const std::atomic<bool>* cancel = nullptr);

// The message shown once when a bound cuts the reading short.
std::string treeBoundMessage(const TreeReading& reading, const TreeBounds& bounds = {});

}  // namespace pictures
