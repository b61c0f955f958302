/*
 * Walks a folder tree through a FolderSource and collects the files the picture mask matches into
 * a PictureTree, stopping on the bounds, on cancellation, or at folder loops. Walk holds the state
 * of one reading: the set of folder identities seen, the stopped_ flag that ends the whole walk
 * once set, and the TreeReading it fills. PictureTree stores each folder path once and each
 * picture as a folder index plus an offset into one NUL-separated name buffer. For that reason, a
 * folder's addFolder must come before the addPicture calls of its pictures.
 */
#include "pictures/core/picture_tree.h"

#include "pictures/core/picture_files.h"
#include "platform/core/paths.h"
#include "ui/core/file_lists.h"

#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

namespace pictures {
namespace {

// Only A-Z are folded; every other byte, UTF-8 included, is compared as it is.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameAsciiFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

const std::vector<std::string>& picturePatterns() {
    // The mask is split into patterns once and kept for the rest of the process.
    static const std::vector<std::string> patterns = ui::maskPatterns(kPictureMask);
    return patterns;
}

class Walk {
public:
    Walk(FolderSource& source, const TreeBounds& bounds, const std::atomic<bool>* cancel, TreeReading& out)
        : source_(source), bounds_(bounds), cancel_(cancel), out_(out) {}

    void visit(const std::string& path, int level) {
        // Once stopped_ is set, by the picture bound or by cancel, every pending visit returns. An
        // unreadable folder or a loop skips only that folder.
        if (stopped_) return;
        if (cancel_ && cancel_->load()) {
            out_.cancelled = stopped_ = true;
            return;
        }
        FolderIdentity identity;
        std::vector<FolderEntry> entries;
        if (!source_.readFolder(path, identity, entries)) {
            ++out_.unreadableFolders;
            return;
        }
        // A folder without an identity is always walked. A known identity seen a second time
        // counts as a loop, but only after that folder has been read.
        if (identity.known && !seen_.emplace(identity.volume, identity.index).second) {
            ++out_.loopsPassedOver;
            return;
        }
        std::vector<std::string> pictureNames, folderNames;
        // An entry is taken as a picture first. Only when it is not a picture can it be a listed
        // folder.
        for (FolderEntry& entry : entries) {
            if (isListedPicture(entry))
                pictureNames.push_back(std::move(entry.name));
            else if (ui::listedInFolderList(entry.name, entry.attributes) && (entry.attributes & ui::kAttrDirectory))
                folderNames.push_back(std::move(entry.name));
        }
        // The listing is freed before recursing, so a deep walk does not hold every level's
        // entries at once.
        entries.clear();
        entries.shrink_to_fit();
        // A folder is added only when it holds pictures, so the tree keeps no empty folders.
        if (!pictureNames.empty()) {
            source_.sortNames(pictureNames);
            out_.tree.addFolder(path);
            for (const std::string& name : pictureNames) {
                // The bound is checked before each add. With a bound of 100000 and 99999 already
                // held, a folder with 3 pictures adds one picture and stops the walk.
                if (out_.tree.size() >= bounds_.pictures) {
                    out_.pictureBoundReached = stopped_ = true;
                    return;
                }
                out_.tree.addPicture(name);
            }
        }
        if (folderNames.empty()) return;
        // This check comes after the folder's pictures are taken, so a folder at the last level
        // still gives its pictures and only its sub-folders are skipped. With levels 32 and the
        // root at level 1, folders at level 33 are never read.
        if (level >= bounds_.levels) {
            out_.levelBoundReached = true;
            return;
        }
        source_.sortNames(folderNames);
        for (const std::string& name : folderNames) visit(platform::joinPath(path, name), level + 1);
    }

private:
    FolderSource& source_;
    const TreeBounds& bounds_;
    const std::atomic<bool>* cancel_;
    TreeReading& out_;
    std::set<std::pair<std::uint32_t, std::uint64_t>> seen_;
    bool stopped_ = false;
};

}  // namespace

bool wildcardMatches(std::string_view pattern, std::string_view name) {
    // Greedy match with one point to come back to after the last "*".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || foldAscii(pattern[p]) == foldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool isListedPicture(const FolderEntry& entry) {
    if (!ui::listedInFileList(entry.attributes)) return false;
    for (const std::string& pattern : picturePatterns())
        if (wildcardMatches(pattern, entry.name) || (!entry.shortName.empty() && wildcardMatches(pattern, entry.shortName)))
            return true;
    return false;
}

std::string PictureTree::path(std::size_t i) const { return platform::joinPath(folderOf(i), std::string(name(i))); }

std::string_view PictureTree::name(std::size_t i) const {
    // The view runs up to the NUL that addPicture wrote after the name.
    const char* start = names_.data() + pictures_[i].name;
    return std::string_view(start);
}

std::size_t PictureTree::find(const std::string& wanted) const {
    // A path without '\\' or '/' never matches and gives size(). Comparing the bare name first
    // avoids building the full path for most pictures.
    const std::size_t cut = wanted.find_last_of("\\/");
    if (cut == std::string::npos) return size();
    const std::string_view fileName = std::string_view(wanted).substr(cut + 1);
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (sameAsciiFolded(name(i), fileName) && sameAsciiFolded(path(i), wanted)) return i;
    return size();
}

std::size_t PictureTree::memoryBytes() const {
    std::size_t bytes = folders_.capacity() * sizeof(std::string) + pictures_.capacity() * sizeof(Entry) +
                        names_.capacity();
    for (const std::string& folder : folders_)
        if (folder.capacity() > 15) bytes += folder.capacity() + 1;  // beyond the string's own small buffer
    return bytes;
}

void PictureTree::addFolder(const std::string& path) {
    // Folder indices and name offsets are 32-bit, so these checks throw before either could wrap.
    // The +1 in addPicture counts the NUL.
    if (folders_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many folders");
    folders_.push_back(path);
}

void PictureTree::addPicture(std::string_view name) {
    if (folders_.empty()) throw std::logic_error("a picture before its folder");
    if (names_.size() + name.size() + 1 > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many pictures");
    pictures_.push_back({static_cast<std::uint32_t>(folders_.size() - 1), static_cast<std::uint32_t>(names_.size())});
    names_.append(name);
    names_.push_back('\0');
}

void PictureTree::shrink() {
    folders_.shrink_to_fit();
    pictures_.shrink_to_fit();
    names_.shrink_to_fit();
}

TreeReading readPictureTree(FolderSource& source, const std::string& root, const TreeBounds& bounds,
                            const std::atomic<bool>* cancel) {
    TreeReading reading;
    // The root is level 1.
    Walk(source, bounds, cancel, reading).visit(root, 1);
    // Spare capacity is trimmed once the walk ends, even when a bound or cancel stopped it.
    reading.tree.shrink();
    return reading;
}

std::string treeBoundMessage(const TreeReading& reading, const TreeBounds& bounds) {
    // The picture bound's message is chosen over the level bound's. The text is empty when neither
    // bound was reached.
    if (reading.pictureBoundReached)
        return "В папке больше " + std::to_string(bounds.pictures) + " картинок: взяты первые " +
               std::to_string(bounds.pictures) + ".";
    if (reading.levelBoundReached)
        return "Вложенные папки глубже " + std::to_string(bounds.levels) + " уровней пропущены.";
    return {};
}

}  // namespace pictures
