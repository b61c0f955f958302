// The pictures of a tree of folders: the walk's order, what it takes, its
// bounds, links that lead back, and the store.
#include "pictures/core/picture_tree.h"

#include "ui/core/file_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using pictures::FolderEntry;
using pictures::FolderIdentity;

constexpr std::uint32_t kDir = ui::kAttrDirectory;

// A tree in memory. A folder is known by its path; a link is a second path
// to a folder with the same identity.
class MemoryTree : public pictures::FolderSource {
public:
    struct Folder {
        FolderIdentity identity;
        std::vector<FolderEntry> entries;
        bool readable = true;
    };
    std::map<std::string, Folder> folders;
    Strings read;  // every folder read, in order

    // Adds a folder with its entries; sub-folders become entries of their parents.
    Folder& folder(const std::string& path, std::vector<FolderEntry> files = {}) {
        Folder& f = folders[path];
        f.identity = {1, nextIndex_++, true};
        f.entries = std::move(files);
        const std::size_t cut = path.rfind('\\');
        if (cut != std::string::npos && folders.count(path.substr(0, cut)))
            folders[path.substr(0, cut)].entries.push_back({path.substr(cut + 1), "", kDir});
        return f;
    }

    bool readFolder(const std::string& path, FolderIdentity& identity, std::vector<FolderEntry>& entries) override {
        read.push_back(path);
        auto found = folders.find(path);
        if (found == folders.end() || !found->second.readable) return false;
        identity = found->second.identity;
        entries = found->second.entries;
        return true;
    }
    void sortNames(Strings& names) override {
        // The stand-in for the user's collation: letter case of A-Z ignored.
        auto lower = [](std::string s) {
            for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            return s;
        };
        std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            return lower(a) != lower(b) ? lower(a) < lower(b) : a < b;
        });
    }

private:
    std::uint64_t nextIndex_ = 100;
};

FolderEntry file(const std::string& name, std::uint32_t attributes = 0x20, const std::string& shortName = "") {
    return {name, shortName, attributes};
}

Strings paths(const pictures::PictureTree& tree) {
    Strings result;
    for (std::size_t i = 0; i < tree.size(); ++i) result.push_back(tree.path(i));
    return result;
}

TEST(PictureTree, OwnPicturesFirstThenEachSubfolderInNameOrderDepthFirst) {
    MemoryTree t;
    t.folder("C:\\P", {file("b.JPG"), file("a.png"), file("notes.txt"), file("c.bmp", 0x01 /* read-only */)});
    t.folder("C:\\P\\Zoo", {file("z.jpg")});
    t.folder("C:\\P\\alps", {file("x.gif")});
    t.folder("C:\\P\\alps\\deep", {file("y.jpeg")});
    t.folder("C:\\P\\Empty");
    t.folder("C:\\P\\Hidden", {file("h.jpg")}).identity.index = 7;
    t.folders["C:\\P"].entries.back().attributes = kDir | ui::kAttrHidden;  // "Hidden", the last one added
    // Kinds of file the picture list does not take, and an 8.3 name it does.
    t.folders["C:\\P\\Zoo"].entries = {file("z.jpg"), file("s.jpg", 0x04), file("h.jpg", 0x02),
                                       file("long.jpgx", 0x20, "LONG~1.JPG")};
    t.folder("C:\\P\\Zoo\\folder.jpg");  // a folder, though its name is a picture's

    const pictures::TreeReading r = pictures::readPictureTree(t, "C:\\P");
    EXPECT_EQ(paths(r.tree), (Strings{"C:\\P\\a.png", "C:\\P\\b.JPG", "C:\\P\\c.bmp", "C:\\P\\alps\\x.gif",
                                      "C:\\P\\alps\\deep\\y.jpeg", "C:\\P\\Zoo\\long.jpgx", "C:\\P\\Zoo\\z.jpg"}));
    EXPECT_FALSE(r.pictureBoundReached || r.levelBoundReached || r.cancelled);
    EXPECT_EQ(r.unreadableFolders, 0u);
    // The hidden folder is not even read, as the folder list does not show it.
    EXPECT_EQ(std::count(t.read.begin(), t.read.end(), "C:\\P\\Hidden"), 0);
}

TEST(PictureTree, UnreadableFoldersAndLinksBackArePassedOver) {
    MemoryTree t;
    t.folder("C:\\P", {file("1.jpg")});
    t.folder("C:\\P\\a", {file("2.jpg")});
    t.folder("C:\\P\\a\\back", {file("1.jpg")}).identity = t.folders["C:\\P"].identity;  // a junction to the top
    t.folder("C:\\P\\b", {file("3.jpg")}).readable = false;
    t.folder("C:\\P\\c", {file("4.jpg")});
    t.folder("C:\\P\\c\\same", {file("2.jpg")}).identity = t.folders["C:\\P\\a"].identity;  // a link to a sibling
    t.folder("C:\\P\\d", {file("5.jpg")}).identity.known = false;  // no identity: still read

    const pictures::TreeReading r = pictures::readPictureTree(t, "C:\\P");
    EXPECT_EQ(paths(r.tree), (Strings{"C:\\P\\1.jpg", "C:\\P\\a\\2.jpg", "C:\\P\\c\\4.jpg", "C:\\P\\d\\5.jpg"}));
    EXPECT_EQ(r.unreadableFolders, 1u);
    EXPECT_EQ(r.loopsPassedOver, 2u);

    MemoryTree gone;  // the chosen folder itself cannot be read
    const pictures::TreeReading none = pictures::readPictureTree(gone, "C:\\Gone");
    EXPECT_TRUE(none.tree.empty());
    EXPECT_EQ(none.unreadableFolders, 1u);
}

TEST(PictureTree, BoundsTakeWhatCameFirstAndSaySo) {
    MemoryTree t;
    t.folder("C:\\P", {file("1.jpg"), file("2.jpg")});
    t.folder("C:\\P\\a", {file("3.jpg")});
    t.folder("C:\\P\\a\\b", {file("4.jpg")});
    t.folder("C:\\P\\a\\b\\c", {file("5.jpg")});
    t.folder("C:\\P\\z", {file("6.jpg")});

    struct Case {
        std::size_t pictures;
        int levels;
        std::size_t found;
        bool pictureBound, levelBound;
    };
    const Case cases[] = {
        {100, 32, 6, false, false},
        {6, 32, 6, false, false},  // exactly as many as the bound: nothing left out
        {5, 32, 5, true, false},   // the last one in the walk is left out
        {1, 32, 1, true, false},   // the bound falls inside a folder
        {100, 3, 5, false, true},  // c lies on level 4
        {100, 1, 2, false, true},
        {2, 1, 2, false, true},
    };
    for (const Case& c : cases) {
        const pictures::TreeReading r = pictures::readPictureTree(t, "C:\\P", {c.pictures, c.levels});
        EXPECT_EQ(r.tree.size(), c.found) << c.pictures << "/" << c.levels;
        EXPECT_EQ(r.pictureBoundReached, c.pictureBound) << c.pictures << "/" << c.levels;
        EXPECT_EQ(r.levelBoundReached, c.levelBound) << c.pictures << "/" << c.levels;
        EXPECT_EQ(pictures::treeBoundMessage(r, {c.pictures, c.levels}).empty(), !c.pictureBound && !c.levelBound);
    }
    EXPECT_EQ(pictures::readPictureTree(t, "C:\\P", {5, 32}).tree.path(4), "C:\\P\\a\\b\\c\\5.jpg");
}

TEST(PictureTree, CancelStopsBeforeTheNextFolder) {
    MemoryTree t;
    t.folder("C:\\P", {file("1.jpg")});
    std::atomic<bool> cancel{true};
    const pictures::TreeReading r = pictures::readPictureTree(t, "C:\\P", {}, &cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.tree.empty());
    EXPECT_TRUE(t.read.empty());
}

TEST(PictureTree, FindsAPathWhateverItsLetterCase) {
    MemoryTree t;
    t.folder("C:\\P", {file("a.jpg"), file("b.jpg")});
    t.folder("C:\\P\\Sub", {file("a.jpg")});
    const pictures::PictureTree tree = pictures::readPictureTree(t, "C:\\P").tree;
    EXPECT_EQ(tree.find("C:\\P\\Sub\\a.jpg"), 2u);
    EXPECT_EQ(tree.find("c:\\p\\sub\\A.JPG"), 2u);
    EXPECT_EQ(tree.find("C:\\P\\a.jpg"), 0u);
    EXPECT_EQ(tree.find("C:\\P\\Sub\\b.jpg"), tree.size());
    EXPECT_EQ(tree.find("a.jpg"), tree.size());
}

TEST(PictureTree, StoreCostsNoMoreThanThePathsAndSixtyFourBytesAPicture) {
    MemoryTree t;
    std::size_t pathBytes = 0, count = 0;
    t.folder("D:\\Фотографии");
    for (int f = 0; f < 100; ++f) {
        const std::string folder = "D:\\Фотографии\\Поездка " + std::to_string(f);
        std::vector<FolderEntry> files;
        for (int p = 0; p < 100; ++p) {
            files.push_back(file("IMG_" + std::to_string(1000 + p) + ".jpg"));
            pathBytes += folder.size() + 1 + files.back().name.size();
            ++count;
        }
        t.folder(folder, std::move(files));
    }
    const pictures::PictureTree tree = pictures::readPictureTree(t, "D:\\Фотографии").tree;
    ASSERT_EQ(tree.size(), count);
    EXPECT_LE(tree.memoryBytes(), pathBytes + 64 * count);
    EXPECT_EQ(tree.path(150), "D:\\Фотографии\\Поездка 1\\IMG_1050.jpg");
}

TEST(Wildcards, MatchAsTheFileSearchDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.jpg", "a.jpg", true},     {"*.jpg", "A.JPG", true},    {"*.jpg", ".jpg", true},
        {"*.jpg", "a.b.jpg", true},   {"*.jpg", "a.jpgx", false},  {"*.jpg", "a.jpeg", false},
        {"*.jpg", "ajpg", false},     {"*.jp?", "a.jpe", true},    {"*.jp?", "a.jp", false},
        {"*", "", true},              {"a*b*c", "aXXbYYc", true},  {"a*b*c", "aXXbYY", false},
        {"*.tif", "photo.tiff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pictures::wildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
