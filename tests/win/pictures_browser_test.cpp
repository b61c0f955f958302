// The three linked lists over a folder made here: what the file list takes and
// in which order, the folder list's lines, opening folders, the stored folder
// text with its errors, the drive box, and the events a user's selection raises.
#include "ui/lists.h"

#include "pictures/core/picture_files.h"
#include "pictures_test_files.h"
#include "support/wait.h"
#include "support/win_test_support.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pictures_test;
using ui::FolderLineKind;
using Strings = std::vector<std::string>;

std::string currentDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    return narrow(buffer, static_cast<int>(n));
}

// Lets chosen folders and drives fail to be entered with a chosen system code.
class FolderServices : public PictureServices {
public:
    std::map<std::string, DWORD> refusals;  // step as entered -> error code
    std::vector<std::string> entered;

    DWORD setCurrentDirectory(const std::string& path) override {
        entered.push_back(path);
        auto refused = refusals.find(path);
        if (refused != refusals.end()) return refused->second;
        return RealServices::setCurrentDirectory(path);
    }

    // Windows finds nothing for a pattern whose full path reaches MAX_PATH,
    // unless it is in the extended form "\\?\..."; Wine has no such limit.
    bool windowsPathLimit = false;
    std::vector<std::string> searched;

    std::vector<platform::FoundFile> findFiles(const std::string& pattern) override {
        searched.push_back(pattern);
        if (windowsPathLimit && pattern.rfind("\\\\?\\", 0) != 0) {
            const bool relative = pattern.size() < 2 || (pattern[1] != ':' && pattern[0] != '\\');
            const std::string full = relative ? currentDirectory() + "\\" + pattern : pattern;
            if (full.size() >= MAX_PATH) return {};
        }
        return RealServices::findFiles(pattern);
    }
};

class PicturesBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        // A picture folder with everything the lists must sort out.
        for (const char* name : {"b.JPG", "A.jpg", "c.jpeg", "d.jpe", "e.bmp", "F.BMP", "g.pcx", "ro.jpg",
                                 "hidden.jpg", "system.bmp", "notes.txt"})
            writeFile(root.file(name), "x");
        setAttributes(root.file("ro.jpg"), FILE_ATTRIBUTE_READONLY);
        setAttributes(root.file("hidden.jpg"), FILE_ATTRIBUTE_HIDDEN);
        setAttributes(root.file("system.bmp"), FILE_ATTRIBUTE_SYSTEM);
        for (const char* name : {"folder.jpg", "beta", "Alpha", "gamma", "hid", "sys"}) makeFolder(root.file(name));
        setAttributes(root.file("hid"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
        setAttributes(root.file("sys"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
        writeFile(root.file("Alpha\\inside.jpg"), "x");

        SetCurrentDirectoryW(widen(root.folder()).c_str());
        ui::FormArgs args;
        args.clientWidth = 492;
        args.clientHeight = 353;
        form.create(args);
        dlBox.create(form, ui::at(8, 34, 128, 126));
        dcBox.create(form, ui::at(8, 8, 128, 19));
        flBox.create(form, ui::at(144, 8, 128, 152));
        flBox.mask = pictures::kPictureMask;  // as the main window sets it
        flBox.patternsListingTwins = pictures::kPatternsListingTwins;
        dcBox.setDirList(&dlBox);
        dlBox.setFileList(&flBox);
        flBox.onClick = [this](ui::Component*) { events.push_back("click"); };
        flBox.onChange = [this](ui::Component*) { events.push_back("change " + std::to_string(flBox.itemIndex())); };
        wintest::recordedErrors().clear();
    }

    Strings fileItems() const {
        Strings items;
        for (int i = 0; i < flBox.count(); ++i) items.push_back(flBox.item(i));
        return items;
    }

    // A user's click on a line of a list box, as the mouse delivers it.
    static void clickLine(const ui::ListBox& list, int line, bool doubleClick = false) {
        const int y = line * list.itemHeight() + list.itemHeight() / 2;
        wintest::mouse(list.handle(), WM_LBUTTONDOWN, 20, y, MK_LBUTTON);
        wintest::mouse(list.handle(), WM_LBUTTONUP, 20, y);
        if (doubleClick) {
            wintest::mouse(list.handle(), WM_LBUTTONDBLCLK, 20, y, MK_LBUTTON);
            wintest::mouse(list.handle(), WM_LBUTTONUP, 20, y);
        }
        wintest::pump();
    }

    static void key(const ui::Wnd& control, WORD vk) {
        SendMessageW(control.handle(), WM_KEYDOWN, vk, 1);
        SendMessageW(control.handle(), WM_KEYUP, vk, 1 | (3u << 30));
        wintest::pump();
    }

    support::TempFolder root;
    FolderServices services;
    platform::ScopedServices installed{services};
    ui::Form form;
    ui::DirectoryListBox dlBox;
    ui::DriveComboBox dcBox;
    ui::FileListBox flBox;
    Strings events;
};

TEST_F(PicturesBrowser, FileListTakesThePicturesSortedWithoutRegardToCase) {
    // Read-only files are in, hidden and system files, folders and other
    // extensions are out; "c.jpeg" is found by "*.jpe" as well and listed twice.
    EXPECT_EQ(fileItems(), (Strings{"A.jpg", "b.JPG", "c.jpeg", "c.jpeg", "d.jpe", "e.bmp", "F.BMP", "ro.jpg"}));
    EXPECT_EQ(flBox.folder(), root.folder());
    EXPECT_EQ(flBox.itemIndex(), -1);
    EXPECT_EQ(flBox.selectedPath(), "");
    EXPECT_FALSE(flBox.selectedFileExists());
    EXPECT_EQ(flBox.itemHeight(), wintest::px(13));
}

TEST_F(PicturesBrowser, FormatsOfTheSystemAreListedOnceEach) {
    for (const char* name : {"p.png", "Q.GIF", "t.tif", "u.tiff", "v.TIFF", "w.webp", "x.heic", "y.jxr", "z.pngx"})
        writeFile(root.file(name), "x");
    flBox.setFolder(root.folder());
    // Where "*.tif" also finds ".tiff" names (as the short names match), and
    // "*.png" a longer extension, a name still comes once; the first four
    // patterns keep their own twin ("c.jpeg").
    const Strings items = fileItems();
    for (const char* name : {"p.png", "Q.GIF", "t.tif", "u.tiff", "v.TIFF", "w.webp", "x.heic", "y.jxr"})
        EXPECT_EQ(std::count(items.begin(), items.end(), name), 1) << name;
    EXPECT_EQ(std::count(items.begin(), items.end(), "c.jpeg"), 2);
    EXPECT_LE(std::count(items.begin(), items.end(), "z.pngx"), 1);
    // Every pattern of the mask was searched, in its order.
    Strings patterns;
    for (const std::string& searched : services.searched)
        if (searched.find(root.folder()) != std::string::npos) patterns.push_back(searched.substr(searched.rfind('\\') + 1));
    EXPECT_EQ(Strings(patterns.end() - 11, patterns.end()),
              (Strings{"*.jpg", "*.jpe", "*.jpeg", "*.bmp", "*.png", "*.gif", "*.tif", "*.tiff", "*.webp", "*.heic",
                       "*.jxr"}));
}

TEST_F(PicturesBrowser, DeepFolderListsItsPictures) {
    // A folder of 255 characters (a current directory may have up to 258):
    // "<folder>\\*.jpeg" passes MAX_PATH.
    const std::string deep = root.file(std::string(255 - root.path().size() - 1, 'd'));
    makeFolder(deep);
    for (const char* name : {"a.jpg", "b.jpeg", "c.bmp"}) writeFile(deep + "\\" + name, "x");
    services.windowsPathLimit = true;
    services.searched.clear();

    dlBox.setFolderText(deep);
    EXPECT_EQ(flBox.folder(), deep);
    const Strings items = fileItems();
    EXPECT_NE(std::find(items.begin(), items.end(), "a.jpg"), items.end()) << ::testing::PrintToString(items);
    EXPECT_NE(std::find(items.begin(), items.end(), "b.jpeg"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "c.bmp"), items.end());
    for (const char* pattern : {"*.jpg", "*.jpe", "*.jpeg", "*.bmp"})
        EXPECT_NE(std::find(services.searched.begin(), services.searched.end(), "\\\\?\\" + deep + "\\" + pattern),
                  services.searched.end())
            << pattern;
}

TEST_F(PicturesBrowser, SelectionByProgramRaisesNothing) {
    struct Case {
        int index;
        int selected;
        std::string path;
    };
    const Case cases[] = {
        {1, 1, root.file("b.JPG")}, {7, 7, root.file("ro.jpg")}, {8, -1, ""}, {100, -1, ""}, {0, 0, root.file("A.jpg")},
        {-1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        flBox.setItemIndex(c.index);
        EXPECT_EQ(flBox.itemIndex(), c.selected);
        EXPECT_EQ(flBox.selectedPath(), c.path);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(PicturesBrowser, SelectedFileHasToExistAsAFile) {
    flBox.setItemIndex(0);
    EXPECT_TRUE(flBox.selectedFileExists());
    DeleteFileW(widen(root.file("A.jpg")).c_str());
    EXPECT_FALSE(flBox.selectedFileExists());
    makeFolder(root.file("A.jpg"));  // a folder of that name does not count
    EXPECT_FALSE(flBox.selectedFileExists());
}

TEST_F(PicturesBrowser, UserSelectionRaisesClickThenChangeWhenTheIndexMoved) {
    clickLine(flBox, 2);
    EXPECT_EQ(events, (Strings{"click", "change 2"}));
    events.clear();
    key(flBox, VK_DOWN);
    EXPECT_EQ(events, (Strings{"click", "change 3"}));
    events.clear();
    // The program moves the selection without events; the user's click on that
    // same line still differs from the last change, so both come.
    flBox.setItemIndex(5);
    clickLine(flBox, 5);
    EXPECT_EQ(events, (Strings{"click", "change 5"}));
    EXPECT_EQ(flBox.selectedPath(), root.file("e.bmp"));
    events.clear();
    clickLine(flBox, 5);  // the same line again: no change
    EXPECT_EQ(events, (Strings{"click"}));
}

TEST_F(PicturesBrowser, FailingClickHandlerStopsTheChangeHandler) {
    flBox.onClick = [this](ui::Component*) {
        events.push_back("click");
        throw std::runtime_error("Bitmap image is not valid");
    };
    clickLine(flBox, 4);
    EXPECT_EQ(events, (Strings{"click"}));
    EXPECT_EQ(wintest::recordedErrors(), (Strings{"Bitmap image is not valid"}));
}

TEST_F(PicturesBrowser, FolderListShowsThePathDownAndTheVisibleSubfolders) {
    const std::vector<ui::FolderLine>& lines = dlBox.lines();
    const Strings subfolders{"Alpha", "beta", "folder.jpg", "gamma"};  // not "hid", not "sys"
    ASSERT_GE(lines.size(), subfolders.size() + 2);
    const size_t current = lines.size() - subfolders.size() - 1;
    EXPECT_EQ(lines[current].path, root.folder());
    EXPECT_EQ(lines[current].kind, FolderLineKind::Current);
    for (size_t i = 0; i < subfolders.size(); ++i) {
        const ui::FolderLine& line = lines[current + 1 + i];
        EXPECT_EQ(line.text, subfolders[i]);
        EXPECT_EQ(line.path, root.file(subfolders[i]));
        EXPECT_EQ(line.kind, FolderLineKind::Closed);
        EXPECT_EQ(line.level, lines[current].level + 1);
    }
    // Above it the drive root, with its backslash, and the open folders on the way.
    EXPECT_EQ(lines[0].text, root.folder().substr(0, 3));
    for (size_t i = 0; i < current; ++i) {
        EXPECT_EQ(lines[i].kind, FolderLineKind::Open);
        EXPECT_EQ(lines[i].level, static_cast<int>(i));
    }
    // The list box shows the same lines, the current folder's selected.
    ASSERT_EQ(dlBox.count(), static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(dlBox.item(static_cast<int>(i)), lines[i].text);
    EXPECT_EQ(dlBox.itemIndex(), static_cast<int>(current));
    EXPECT_EQ(dlBox.itemHeight(), wintest::px(16));
}

TEST_F(PicturesBrowser, FolderOpensOnDoubleClickOrEnterOnly) {
    const int alpha = dlBox.itemIndex() + 1;
    clickLine(dlBox, alpha);
    EXPECT_EQ(dlBox.folder(), root.folder());  // a single click only highlights
    EXPECT_EQ(dlBox.itemIndex(), alpha);
    EXPECT_TRUE(events.empty());

    clickLine(dlBox, alpha, true);
    EXPECT_EQ(dlBox.folder(), root.file("Alpha"));
    EXPECT_EQ(currentDirectory(), root.file("Alpha"));
    EXPECT_EQ(flBox.folder(), root.file("Alpha"));
    EXPECT_EQ(fileItems(), Strings{"inside.jpg"});
    EXPECT_EQ(events, Strings{"change -1"});  // the rebuild's change event, nothing selected

    // Back up with the keyboard: the line above "Alpha" is the scratch folder.
    SendMessageW(dlBox.handle(), LB_SETCURSEL, static_cast<WPARAM>(dlBox.itemIndex() - 1), 0);
    key(dlBox, VK_RETURN);
    EXPECT_EQ(dlBox.folder(), root.folder());
    EXPECT_EQ(flBox.count(), 8);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(PicturesBrowser, ChangeOfFolderLeavesNothingSelected) {
    flBox.setItemIndex(3);
    dlBox.setFolderText(root.file("Alpha"));
    EXPECT_EQ(flBox.itemIndex(), -1);
    EXPECT_EQ(events, Strings{"change -1"});
}

TEST_F(PicturesBrowser, StoredFolderTextIsResolvedAndEntered) {
    const std::string noDrive = root.folder().substr(2);  // "\users\...\scratch"
    struct Case {
        std::string text;
        std::string folder;  // where the lists end up
    };
    const Case cases[] = {
        {root.file("Alpha"), root.file("Alpha")},
        {root.folder(), root.folder()},                            // back again
        {"Alpha", root.file("Alpha")},                             // relative to the current folder
        {"..\\gamma", root.file("gamma")},
        {noDrive + "\\beta\\", root.file("beta")},                 // on the current drive
        {root.folder().substr(0, 2), root.file("beta")},           // the drive alone: its current folder
        {root.folder().substr(0, 3), root.folder().substr(0, 3)},  // a drive root keeps its backslash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dlBox.setFolderText(c.text);
        EXPECT_EQ(dlBox.folder(), c.folder);
        EXPECT_EQ(flBox.folder(), c.folder);
        EXPECT_EQ(currentDirectory(), c.folder);
        EXPECT_EQ(dcBox.drive(), root.folder()[0]);
    }
}

TEST_F(PicturesBrowser, EmptyTextOrTheSameFolderChangesNothing) {
    const std::string lower = pictures::lowerAscii(root.folder());
    for (const std::string& text : {std::string(), root.folder(), lower}) {
        SCOPED_TRACE(text);
        services.entered.clear();
        dlBox.setFolderText(text);
        EXPECT_TRUE(services.entered.empty());
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(dlBox.folder(), root.folder());
    }
}

TEST_F(PicturesBrowser, FolderThatCannotBeEnteredKeepsTheListsWhereTheyWere) {
    // Folders that exist but that the system refuses to enter, with these codes.
    services.refusals = {{"locked", 5}, {"busy", 4}, {"bad", 3}, {"nomedium", 21}};
    for (const char* name : {"Alpha\\locked", "busy", "bad", "nomedium"}) makeFolder(root.file(name));
    flBox.setItemIndex(2);
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {root.file("missing"), "File not found"},
        {root.file("missing\\deeper"), "File not found"},  // entered folder by folder
        {"Alpha\\locked", "File access denied"},
        {root.file("busy"), "Too many open files"},
        {root.file("bad"), "Invalid filename"},
        {root.file("nomedium"), "I/O error 21"},
        {root.file("A.jpg"), "I/O error 267"},  // a file is no folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            dlBox.setFolderText(c.text);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(dlBox.folder(), root.folder());
        EXPECT_EQ(currentDirectory(), root.folder());
        EXPECT_EQ(flBox.folder(), root.folder());
        EXPECT_EQ(flBox.itemIndex(), 2);
    }
    EXPECT_TRUE(events.empty());
}

// The network path comes from a lookup of its own: the box lists the letters at
// once and fills the path in when the answer comes, the line's selection kept.
// Read ahead on a second thread while other windows are made, the three lists
// show what they would have read themselves; what changed after the reading
// (the folder, the file list's rules) is read again, and so is what the
// reading could not read.
TEST_F(PicturesBrowser, ListsReadAheadShowWhatTheyWouldHaveReadThemselves) {
    class FailingOnce : public FolderServices {
    public:
        std::vector<platform::FoundFile> findFiles(const std::string& pattern) override {
            if (failNext.exchange(false)) throw std::runtime_error("the folder went away");
            return FolderServices::findFiles(pattern);
        }
        std::atomic<bool> failNext{false};
    } failing;
    platform::ScopedServices scoped(failing);
    struct Lines {
        Strings drives, folders, files;
        bool operator==(const Lines& other) const {
            return drives == other.drives && folders == other.folders && files == other.files;
        }
    };
    const auto make = [](bool ahead, const std::function<void(ui::FileListBox&)>& afterReading) {
        ui::Form window;
        ui::FormArgs args;
        args.clientWidth = 492;
        args.clientHeight = 353;
        window.create(args);
        ui::DriveComboBox drives;
        ui::DirectoryListBox folders;
        ui::FileListBox files;
        files.mask = pictures::kPictureMask;
        files.patternsListingTwins = pictures::kPatternsListingTwins;
        if (ahead) ui::readListsAhead(drives, folders, files);
        afterReading(files);
        files.create(window, ui::at(144, 8, 128, 152));
        drives.create(window, ui::at(8, 8, 128, 19));
        folders.create(window, ui::at(8, 34, 128, 126));
        Lines lines;
        for (int i = 0; i < drives.count(); ++i) lines.drives.push_back(drives.item(i));
        for (const ui::FolderLine& line : folders.lines()) lines.folders.push_back(line.text);
        for (int i = 0; i < files.count(); ++i) lines.files.push_back(files.item(i));
        return lines;
    };
    const struct {
        const char* change;
        std::function<void(ui::FileListBox&)> afterReading;
    } cases[] = {
        {"nothing", [](ui::FileListBox&) {}},
        {"another folder", [this](ui::FileListBox&) { SetCurrentDirectoryW(widen(root.file("Alpha")).c_str()); }},
        {"the mask", [](ui::FileListBox& files) { files.mask = "*.bmp"; }},
        {"the file types", [](ui::FileListBox& files) { files.fileType |= ui::FileListBox::Hidden; }},
    };
    for (const auto& c : cases) {
        SetCurrentDirectoryW(widen(root.folder()).c_str());
        const Lines ahead = make(true, c.afterReading);
        SetCurrentDirectoryW(widen(root.folder()).c_str());
        const Lines itself = make(false, c.afterReading);
        EXPECT_TRUE(ahead == itself) << "changed after the reading: " << c.change;
        EXPECT_FALSE(itself.files.empty() || itself.folders.empty() || itself.drives.empty()) << c.change;
    }
    // A reading that fails is done again by the list itself.
    SetCurrentDirectoryW(widen(root.folder()).c_str());
    failing.failNext = true;
    const Lines afterFailure = make(true, [](ui::FileListBox&) {});
    EXPECT_FALSE(failing.failNext);
    SetCurrentDirectoryW(widen(root.folder()).c_str());
    EXPECT_TRUE(afterFailure == make(false, [](ui::FileListBox&) {}));
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(PicturesBrowser, DriveBoxListsEveryDriveWithItsLabel) {
    class Drives : public FolderServices {
    public:
        DWORD logicalDrives() override { return 1u << 0 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 13 | 1u << 17 | 1u << 25; }
        UINT driveType(const std::string& root) override {
            switch (root[0]) {
            case 'A': return DRIVE_REMOVABLE;
            case 'D': return DRIVE_CDROM;
            case 'E': return DRIVE_NO_ROOT_DIR;
            case 'N': return DRIVE_REMOTE;
            case 'R': return DRIVE_RAMDISK;
            default: return DRIVE_FIXED;
            }
        }
        std::string volumeLabel(const std::string& root) override {
            if (root == "A:\\") ADD_FAILURE() << "a removable drive is not asked for its label";
            return root == "C:\\" ? "SYSTEM" : root == "D:\\" ? "\u0414\u0438\u0441\u043a 1" : "";
        }
        // A server that answers only when the test lets it.
        std::string networkPath(const std::string& drive) override {
            std::unique_lock<std::mutex> lock(mutex);
            answer.wait(lock, [this] { return released; });
            return drive == "N:" ? "\\\\Server\\Pics" : "";
        }
        void release() {
            const std::lock_guard<std::mutex> lock(mutex);
            released = true;
            answer.notify_all();
        }
        std::mutex mutex;
        std::condition_variable answer;
        bool released = false;
    } drives;
    platform::ScopedServices scoped(drives);
    auto lines = [this] {
        Strings shown;
        for (int i = 0; i < dcBox.count(); ++i) shown.push_back(dcBox.item(i));
        return shown;
    };
    dcBox.updateDrives();
    const Strings atOnce = lines();
    const char shownDrive = dcBox.drive();
    dcBox.setDrive('N');
    drives.release();
    EXPECT_EQ(atOnce, (Strings{"a:", "c: [system]", "d: [\u0434\u0438\u0441\u043a 1]", "e:", "n:", "r: []", "z: []"}));
    EXPECT_EQ(shownDrive, root.folder()[0]);  // still the folder's drive

    const Strings filled{"a:", "c: [system]", "d: [\u0434\u0438\u0441\u043a 1]", "e:", "n: \\\\server\\pics", "r: []", "z: []"};
    EXPECT_TRUE(support::waitUntil([&] {
        wintest::pump();
        return lines() == filled;
    })) << lines()[4];
    EXPECT_EQ(dcBox.drive(), 'N');
}

TEST_F(PicturesBrowser, ChosenDriveOpensItsCurrentFolder) {
    // A user's choice in the drive box, as the combo box reports it.
    auto choose = [this](char letter) {
        for (int i = 0; i < dcBox.count(); ++i) {
            if (static_cast<char>(toupper(dcBox.item(i)[0])) != letter) continue;
            SendMessageW(dcBox.handle(), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(dcBox.handle()), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(dcBox.handle()));
            return;
        }
        ADD_FAILURE() << "no drive " << letter;
    };
    const char home = root.folder()[0];
    dlBox.setFolderText(root.file("Alpha"));
    choose('Z');
    EXPECT_EQ(dlBox.folder().substr(0, 2), "Z:");
    EXPECT_EQ(currentDirectory(), dlBox.folder());
    EXPECT_EQ(flBox.folder(), dlBox.folder());
    choose(home);  // back to the folder last shown on that drive
    EXPECT_EQ(dlBox.folder(), root.file("Alpha"));
    choose('Z');
    dlBox.setFolderText(std::string(1, home) + ":");  // a stored drive alone does the same
    EXPECT_EQ(dlBox.folder(), root.file("Alpha"));
    EXPECT_EQ(dcBox.drive(), home);
    EXPECT_TRUE(wintest::recordedErrors().empty());

    // A drive that cannot be entered: the box shows it, the lists stay.
    services.refusals["Z:"] = 21;
    services.refusals["Z:\\"] = 21;
    choose('Z');
    EXPECT_EQ(wintest::recordedErrors(), Strings{"I/O error 21"});
    EXPECT_EQ(dcBox.drive(), 'Z');
    EXPECT_EQ(dlBox.folder(), root.file("Alpha"));
    EXPECT_EQ(currentDirectory(), root.file("Alpha"));
}

}  // namespace
