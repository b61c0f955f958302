// The three linked file controls: the drive box, the folder list and
// the file list.
//
// The folder list holds the folder that the lists show, as the system reports
// it as the current directory right after entering it; every change of folder
// enters the new one, so the process's current directory is always the folder
// on show. Linked with setDirList() and setFileList(), choosing a drive opens
// that drive's current folder in the folder list, and every folder the folder
// list opens is listed by the file list.
#pragma once

#include "ui/core/file_lists.h"
#include "ui/private_messages.h"
#include "ui/wnd.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Services;
}

namespace ui {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;

// A drive as read, before it is listed.
struct DriveRead {
    char letter;
    ui::DriveKind kind;
    std::string label;
};

// What the three lists show when they are made in a folder: the drives, the
// folder's subfolders (in the folder list's order) and the names the file
// list takes from it by its rules.
struct ListsRead {
    std::string folder;
    std::vector<DriveRead> drives;
    std::vector<std::string> subfolders;
    std::string mask;
    unsigned fileType = 0;
    std::size_t patternsListingTwins = 0;
    std::vector<std::string> files;
};

// Starts reading, on a second thread, what the drive box, the folder list and
// the file list (with its rules as they are now) show when they are made in
// the current directory. Under Wine each drive is a call to another process
// and each pattern a walk of the folder; this way the reading goes on while
// the window's other controls are made. Each list's create() takes its part,
// waiting for it if need be, when it lists that folder by those rules; else
// it reads as it always does.
void readListsAhead(DriveComboBox& drives, DirectoryListBox& folders, FileListBox& files);

// A list box of text lines with a fixed line height and single selection.
class ListBox : public Wnd {
public:
    // itemHeight at 96 dpi; extraStyle: further LBS_* styles (sorting, owner drawing).
    void create(Wnd& parent, const WndArgs& args, int itemHeight, DWORD extraStyle = 0);

    void clear();
    // Adds a line: at the end, or at its sorted place in a sorted list.
    int addItem(const std::string& text);
    int count() const;
    std::string item(int index) const;
    int itemHeight() const;

    // The selected line, -1 when none is.
    int itemIndex() const;
    // Selects the line (LB_SETCURSEL); -1 or an index outside the list selects
    // none. Raises no event.
    void setItemIndex(int index);

    // The user changed the selection, by mouse or keyboard.
    NotifyEvent onClick;

protected:
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void dpiChanged(int oldDpi) override;
    // The user's selection: raises onClick.
    virtual void selectionChangedByUser();

private:
    int designItemHeight_ = 0;
};

// The file list: the names of the folder's files that match its mask and its
// file types, sorted without regard to letter case. A name that two of the
// first patternsListingTwins patterns of the mask find is listed twice; a later
// pattern lists only names that no pattern before it found.
class FileListBox : public ListBox {
public:
    // The kinds of file listed, by attribute.
    enum FileType : unsigned {
        ReadOnly = ui::ftReadOnly,
        Hidden = ui::ftHidden,
        System = ui::ftSystem,
        VolumeId = ui::ftVolumeId,
        Directory = ui::ftDirectory,
        Archive = ui::ftArchive,
        Normal = ui::ftNormal,
    };

    // Lists the current directory.
    void create(Wnd& parent, const WndArgs& args);

    // Patterns separated by semicolons, searched in order; with fileType, used
    // from the next listing on.
    std::string mask = "*.*";
    unsigned fileType = ui::kDefaultFileTypes;
    std::size_t patternsListingTwins = SIZE_MAX;

    // The folder listed.
    const std::string& folder() const { return folder_; }
    // Whether the list shows folder as its mask and file types list it now
    // (listed since they last changed).
    bool listsFolder(const std::string& folder) const;
    // Enters the folder and lists it, with nothing selected; then raises
    // onChange. Throws the folder error when the folder cannot be entered.
    void setFolder(const std::string& folder);
    // The names the list takes from the folder searched (by its mask and file
    // types), in the list's order (the system's case-blind comparison, as the
    // list box sorts), without entering the folder.
    std::vector<std::string> listNames(const std::string& searched) const;

    // The folder, a backslash and the selected name; empty when none is selected.
    std::string selectedPath() const;
    // Whether the selected path names an existing file (a folder does not count).
    bool selectedFileExists() const;

    // Raised after every listing, and after onClick when the user's selection
    // differs from the one at the previous onChange.
    NotifyEvent onChange;

protected:
    void selectionChangedByUser() override;

private:
    friend void readListsAhead(DriveComboBox&, DirectoryListBox&, FileListBox&);
    // setFolder(), with the names read ahead where they are of the folder and rules listed.
    void list(const std::string& folder, const ListsRead* read);
    void change();

    std::shared_future<ListsRead> ahead_;
    std::string folder_;
    // The rules of the listing on show.
    std::string listedMask_;
    unsigned listedFileType_ = 0;
    std::size_t listedTwins_ = 0;
    int lastChangeIndex_ = -1;
};

// The folder list: the drive root, the folders down to the folder on show, the
// folder itself, and its sub-folders. A double-click or Enter on a line opens
// that folder; a single click only highlights it.
class DirectoryListBox : public ListBox {
public:
    // Shows the current directory.
    void create(Wnd& parent, const WndArgs& args);

    // The file list that lists every folder this list opens; it takes the
    // current folder at once (unless it lists it already).
    void setFileList(FileListBox* list);

    // The folder on show, e.g. "C:\Pictures" or "D:\".
    const std::string& folder() const { return folder_; }

    // Opens the folder that a stored text names: empty, or the folder already
    // on show, changes nothing. A leading drive letter and colon choose that
    // drive, a path without one is taken on the current drive, a relative path
    // from the current folder; each folder on the way is entered in turn. On an
    // error the folder stays as it was, the current directory goes back to it,
    // and the error is raised ("File not found", ...).
    void setFolderText(const std::string& text);

    // Opens the drive's current folder: the folder last shown on it, or what the
    // system takes as its current folder.
    void setDrive(char letter);

    // Opens the folder of the line at index, as a double-click does.
    void openItem(int index);

    const std::vector<ui::FolderLine>& lines() const { return lines_; }

    // The folder changed.
    NotifyEvent onChange;

protected:
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class DriveComboBox;
    friend void readListsAhead(DriveComboBox&, DirectoryListBox&, FileListBox&);
    void enter(const std::vector<std::string>& steps);
    void showFolder(const std::string& folder);
    // Shows the folder with these subfolders.
    void showFolder(const std::string& folder, const std::vector<std::string>& subfolders);
    void drawItem(const DRAWITEMSTRUCT& item);

    std::shared_future<ListsRead> ahead_;
    std::string folder_;
    std::vector<ui::FolderLine> lines_;
    std::map<char, std::string> driveFolders_;  // by upper-case letter
    FileListBox* fileList_ = nullptr;
    DriveComboBox* driveBox_ = nullptr;
};

// The drive box: one line per drive, in the order of the letters, each with a
// picture of its kind. Choosing a line opens that drive in the linked folder list.
// A network drive's path is looked up on a thread of its own, so that a slow or
// unreachable server never holds the window up: its line shows the letter at
// once and the path when the answer comes.
class DriveComboBox : public Wnd {
public:
    // Lists the drives and shows the current directory's drive.
    void create(Wnd& parent, const WndArgs& args);

    // The folder list that opens the chosen drive; the box shows its drive.
    void setDirList(DirectoryListBox* list);

    // Lists the drives again.
    void updateDrives();

    int count() const;
    std::string item(int index) const;
    int itemIndex() const;
    // Selects the line (-1: none); raises no event.
    void setItemIndex(int index);

    // The upper-case letter of the drive shown, or 0.
    char drive() const;
    // Shows the drive's line; raises no event and opens nothing.
    void setDrive(char letter);

    // The user chose a drive (raised once the folder list has opened it).
    NotifyEvent onChange;

    // Posted to the box by the lookup of network paths for each answer.
    static constexpr UINT kNetworkPathFound = messages::kNetworkPathFound;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void dpiChanged(int oldDpi) override;

private:
    struct NetworkLookup;
    // Starts the lookup of these network drives' paths; a lookup started
    // before is no longer listened to.
    void lookUpNetworkPaths(const std::vector<char>& letters);
    // Puts the paths found so far into the drives' lines.
    void showNetworkPaths();
    struct Drive {
        char letter;
        ui::DriveKind kind;
    };
    friend void readListsAhead(DriveComboBox&, DirectoryListBox&, FileListBox&);
    // Lists these drives.
    void listDrives(const std::vector<DriveRead>& drives);
    void drawItem(const DRAWITEMSTRUCT& item);
    // Item heights for the window's DPI, the closed box designHeight high.
    void sizeItems();

    std::vector<Drive> drives_;
    std::shared_future<ListsRead> ahead_;
    std::shared_ptr<NetworkLookup> networkLookup_;
    int designHeight_ = 0;
    DirectoryListBox* dirList_ = nullptr;
};

}  // namespace ui
