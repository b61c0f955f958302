#include "ui/lists.h"

#include "platform/core/paths.h"
#include "platform/handles.h"
#include "platform/services.h"
#include "platform/text.h"
#include "ui/list_glyphs.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

namespace ui {
namespace {

// The closed drive box is its selection field and the field's frame: this
// much higher, commonly.
constexpr int kClosedBoxFrame = 6;

using platform::services;

std::string itemText(HWND hwnd, UINT lengthMsg, UINT textMsg, int index) {
    LRESULT n = SendMessageW(hwnd, lengthMsg, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
    n = SendMessageW(hwnd, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return n < 0 ? std::string() : platform::narrow(buffer.c_str(), static_cast<int>(n));
}

// The upper-case drive letter of a path, or 0.
char driveOf(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return 0;
    char c = path[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c : 0;
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::wstring wa = platform::widen(a), wb = platform::widen(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

// The order of a sorted list box: the user's collation, ignoring letter case.
bool collatesBefore(const std::wstring& a, const std::wstring& b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_LESS_THAN;
}

std::wstring lowerCase(const std::string& text) {
    std::wstring wide = platform::widen(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return wide;
}

// Keeps the list from repainting until the end of the caller's scope, while
// it is refilled; then it is drawn anew.
auto noRedraw(HWND hwnd) {
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    return platform::ScopeExit([hwnd] {
        SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd, nullptr, TRUE);
    });
}

// Draws the glyph and text of an owner-drawn line: the glyph at glyphLeft, the
// text after it, highlighted when the line is selected.
template <class DrawGlyph>
void drawLine(const Wnd& control, const DRAWITEMSTRUCT& item, int glyphLeft, const std::wstring& text,
              DrawGlyph&& drawGlyph) {
    // The whole line is drawn for every action, focus changes included, so the
    // focus mark always sits around the text.
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &r, control.brush());
    const int glyph = control.scale(kGlyphSize);
    const int glyphTop = r.top + (r.bottom - r.top - glyph) / 2;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    drawGlyph(dc, r.left + control.scale(glyphLeft), glyphTop);
    RestoreDC(dc, saved);

    RECT textRect{r.left + control.scale(glyphLeft + kGlyphSize + 2), r.top, r.right, r.bottom};
    const platform::SelectedObject selectedFont(dc, control.fontHandle());
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT mark{textRect.left, textRect.top, std::min<LONG>(textRect.left + extent.cx + control.scale(4), r.right),
              textRect.bottom};
    if (selected) FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled   ? GetSysColor(COLOR_GRAYTEXT)
                     : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : control.textColor());
    RECT inner{mark.left + control.scale(2), mark.top, textRect.right, mark.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &mark);
}

// The parent's WM_MEASUREITEM and WM_DRAWITEM for a list whose lines are
// drawn with a glyph: every line a glyph high, each drawn by draw. False for
// any other message.
template <typename Draw>
bool ownerDrawn(const Wnd& list, UINT msg, LPARAM lParam, LRESULT& result, Draw draw) {
    switch (msg) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(list.scale(kGlyphSize));
        break;
    case WM_DRAWITEM:
        draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        break;
    default:
        return false;
    }
    result = TRUE;
    return true;
}

// The drives, their kinds, and the labels of those that have one to show.
std::vector<DriveRead> readDrives(platform::Services& source) {
    std::vector<DriveRead> drives;
    const DWORD mask = source.logicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (DWORD{1} << i))) continue;
        const char letter = static_cast<char>('A' + i);
        const std::string root = std::string(1, letter) + ":\\";
        const ui::DriveKind kind = ui::driveKindFromType(source.driveType(root));
        std::string label;
        if (kind == ui::DriveKind::Fixed || kind == ui::DriveKind::CdRom || kind == ui::DriveKind::RamDisk)
            label = source.volumeLabel(root);
        drives.push_back({letter, kind, std::move(label)});
    }
    return drives;
}

// The folder's subfolders that the folder list shows, in its order.
std::vector<std::string> readSubfolders(platform::Services& source, const std::string& folder) {
    std::vector<std::wstring> names;
    for (const platform::FoundFile& found : source.findFiles(platform::joinPath(folder, "*"))) {
        if (ui::listedInFolderList(found.name, found.attributes)) names.push_back(platform::widen(found.name));
    }
    std::stable_sort(names.begin(), names.end(), collatesBefore);
    std::vector<std::string> subfolders;
    for (const std::wstring& name : names) subfolders.push_back(platform::narrow(name));
    return subfolders;
}

// The names the file list takes from the folder searched by these rules, in its order.
std::vector<std::string> readFileNames(platform::Services& source, const std::string& searched,
                                       const std::string& mask, unsigned fileType, std::size_t patternsListingTwins) {
    std::vector<std::string> names;
    const std::vector<std::string> patterns = ui::maskPatterns(mask);
    std::set<std::string> listed;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const std::string path = platform::extendedLengthPath(platform::joinPath(searched, patterns[i]));
        for (const platform::FoundFile& found : source.findFiles(path)) {
            if (!ui::listedInFileList(found.attributes, fileType)) continue;
            if (!listed.insert(found.name).second && i >= patternsListingTwins) continue;
            names.push_back(found.name);
        }
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiW(platform::widen(a).c_str(), platform::widen(b).c_str()) < 0;
    });
    return names;
}

// What was read ahead, taken once; none when nothing was, or when the reading
// failed (the list then reads again as always, and meets what failed itself).
std::optional<ListsRead> takeAhead(std::shared_future<ListsRead>& ahead) {
    const std::shared_future<ListsRead> taken = std::exchange(ahead, {});
    if (!taken.valid()) return std::nullopt;
    try {
        return taken.get();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

void readListsAhead(DriveComboBox& drives, DirectoryListBox& folders, FileListBox& files) {
    ListsRead rules;
    rules.folder = services().currentDirectory();
    rules.mask = files.mask;
    rules.fileType = files.fileType;
    rules.patternsListingTwins = files.patternsListingTwins;
    // The services of this moment, as for the lookup of network paths. The
    // file list is made first, then the drive box, then the folder list.
    platform::Services& source = services();
    const std::shared_future<ListsRead> ahead =
        std::async(std::launch::async, [&source, read = std::move(rules)]() mutable {
            read.files = readFileNames(source, read.folder, read.mask, read.fileType, read.patternsListingTwins);
            read.drives = readDrives(source);
            read.subfolders = readSubfolders(source, read.folder);
            return std::move(read);
        }).share();
    drives.ahead_ = ahead;
    folders.ahead_ = ahead;
    files.ahead_ = ahead;
}

// ---------------------------------------------------------------------------
// ListBox

void ListBox::create(Wnd& parent, const WndArgs& args, int itemHeight, DWORD extraStyle) {
    createWindow(&parent, nullptr, L"LISTBOX",
                 LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | extraStyle, WS_EX_CLIENTEDGE, args,
                 colors::window);
    setTabStop(true);
    designItemHeight_ = itemHeight;
    SendMessageW(handle(), LB_SETITEMHEIGHT, 0, scale(itemHeight));
}

void ListBox::dpiChanged(int) { SendMessageW(handle(), LB_SETITEMHEIGHT, 0, scale(designItemHeight_)); }

void ListBox::clear() { SendMessageW(handle(), LB_RESETCONTENT, 0, 0); }

int ListBox::addItem(const std::string& text) {
    return static_cast<int>(
        SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::widen(text).c_str())));
}

int ListBox::count() const { return static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0)); }

std::string ListBox::item(int index) const { return itemText(handle(), LB_GETTEXTLEN, LB_GETTEXT, index); }

int ListBox::itemHeight() const { return static_cast<int>(SendMessageW(handle(), LB_GETITEMHEIGHT, 0, 0)); }

int ListBox::itemIndex() const {
    LRESULT index = SendMessageW(handle(), LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::setItemIndex(int index) {
    if (index < 0 || index >= count()) index = -1;
    if (index == itemIndex()) return;
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::selectionChangedByUser() {
    if (onClick) runEvent([this] { onClick(this); });
}

bool ListBox::reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        selectionChangedByUser();
        result = 0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// FileListBox

void FileListBox::create(Wnd& parent, const WndArgs& args) {
    ListBox::create(parent, args, 13, LBS_SORT | LBS_HASSTRINGS);
    const std::optional<ListsRead> ahead = takeAhead(ahead_);
    list(services().currentDirectory(), ahead ? &*ahead : nullptr);
}

std::vector<std::string> FileListBox::listNames(const std::string& searched) const {
    return readFileNames(services(), searched, mask, fileType, patternsListingTwins);
}

void FileListBox::setFolder(const std::string& folder) { list(folder, nullptr); }

void FileListBox::list(const std::string& folder, const ListsRead* read) {
    if (DWORD code = services().setCurrentDirectory(folder)) throw std::runtime_error(ui::folderErrorMessage(code));
    folder_ = folder;
    {
        // The folder is now the current directory, as the system spells it. The
        // extended form lets a deep folder's patterns pass MAX_PATH.
        const std::string searched = services().currentDirectory();
        const bool readAhead = read && read->folder == searched && read->mask == mask &&
                               read->fileType == fileType && read->patternsListingTwins == patternsListingTwins;
        const std::vector<std::string> names = readAhead ? read->files : listNames(searched);
        const auto quiet = noRedraw(handle());
        clear();
        for (const std::string& name : names) addItem(name);
    }
    listedMask_ = mask;
    listedFileType_ = fileType;
    listedTwins_ = patternsListingTwins;
    change();
}

bool FileListBox::listsFolder(const std::string& folder) const {
    return !folder_.empty() && sameFolder(folder, folder_) && listedMask_ == mask && listedFileType_ == fileType &&
           listedTwins_ == patternsListingTwins;
}

std::string FileListBox::selectedPath() const {
    const int index = itemIndex();
    return index < 0 ? std::string() : platform::joinPath(folder_, item(index));
}

bool FileListBox::selectedFileExists() const {
    return platform::isExistingFile(selectedPath());
}

void FileListBox::change() {
    lastChangeIndex_ = itemIndex();
    if (onChange) onChange(this);
}

void FileListBox::selectionChangedByUser() {
    // One event: if the click handler fails, the change handler does not run.
    runEvent([this] {
        if (onClick) onClick(this);
        if (itemIndex() != lastChangeIndex_) change();
    });
}

// ---------------------------------------------------------------------------
// DirectoryListBox

void DirectoryListBox::create(Wnd& parent, const WndArgs& args) {
    ListBox::create(parent, args, 16, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    const std::string folder = services().currentDirectory();
    const std::optional<ListsRead> ahead = takeAhead(ahead_);
    if (ahead && ahead->folder == folder) {
        showFolder(folder, ahead->subfolders);
    } else {
        showFolder(folder);
    }
}

void DirectoryListBox::setFileList(FileListBox* list) {
    fileList_ = list;
    if (fileList_ && !fileList_->listsFolder(folder_)) fileList_->setFolder(folder_);
}

void DirectoryListBox::setFolderText(const std::string& text) {
    if (text.empty() || sameFolder(text, folder_)) return;
    std::vector<std::string> steps = platform::folderSteps(text, services().currentDirectory());
    if (steps.empty()) return;
    // A bare drive stands for the folder last shown on it.
    if (steps.front().size() == 2 && driveOf(steps.front())) {
        auto known = driveFolders_.find(driveOf(steps.front()));
        if (known != driveFolders_.end()) steps.front() = known->second;
    }
    enter(steps);
}

void DirectoryListBox::setDrive(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter == driveOf(folder_)) return;
    auto known = driveFolders_.find(letter);
    enter({known != driveFolders_.end() ? known->second : std::string(1, letter) + ":"});
}

void DirectoryListBox::openItem(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return;
    const std::string& path = lines_[static_cast<size_t>(index)].path;
    if (sameFolder(path, folder_)) return;
    enter({path});
}

void DirectoryListBox::enter(const std::vector<std::string>& steps) {
    const std::string previous = folder_.empty() ? services().currentDirectory() : folder_;
    for (const std::string& step : steps) {
        if (DWORD code = services().setCurrentDirectory(step)) {
            services().setCurrentDirectory(previous);
            throw std::runtime_error(ui::folderErrorMessage(code));
        }
    }
    showFolder(services().currentDirectory());
    if (driveBox_) driveBox_->setDrive(driveOf(folder_));
    if (fileList_) fileList_->setFolder(folder_);
    if (onChange) onChange(this);
}

void DirectoryListBox::showFolder(const std::string& folder) {
    showFolder(folder, readSubfolders(services(), folder));
}

void DirectoryListBox::showFolder(const std::string& folder, const std::vector<std::string>& subfolders) {
    folder_ = folder;
    if (char drive = driveOf(folder)) driveFolders_[drive] = folder;
    lines_ = ui::folderLines(folder, subfolders);
    if (lines_.empty()) lines_.push_back({folder, folder, 0, ui::FolderLineKind::Current});

    const auto quiet = noRedraw(handle());
    clear();
    int current = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        addItem(lines_[i].text);
        if (lines_[i].kind == ui::FolderLineKind::Current) current = static_cast<int>(i);
    }
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

bool DirectoryListBox::reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == LBN_DBLCLK) {
            runEvent([this] { openItem(itemIndex()); });
            result = 0;
            return true;
        }
        break;
    default:
        break;
    }
    if (ownerDrawn(*this, msg, lParam, result, [this](const DRAWITEMSTRUCT& item) { drawItem(item); })) return true;
    return ListBox::reflected(msg, wParam, lParam, result);
}

LRESULT DirectoryListBox::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
        runEvent([this] { openItem(itemIndex()); });
        return 0;
    }
    if (msg == WM_GETDLGCODE) return ListBox::wndProc(msg, wParam, lParam) | DLGC_WANTALLKEYS;
    return ListBox::wndProc(msg, wParam, lParam);
}

void DirectoryListBox::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines_.size()) {
        FillRect(item.hDC, &item.rcItem, brush());
        if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
        return;
    }
    const ui::FolderLine& line = lines_[item.itemID];
    constexpr int kIndent = 8;
    drawLine(*this, item, 2 + line.level * kIndent, platform::widen(line.text),
             [&](HDC dc, int x, int y) { drawFolderGlyph(dc, x, y, dpi(), line.kind); });
}

// ---------------------------------------------------------------------------
// DriveComboBox

void DriveComboBox::create(Wnd& parent, const WndArgs& args) {
    // The window's height is the closed box plus the dropped list.
    WndArgs combo = args;
    combo.height = args.height + 8 * kGlyphSize;
    // Known before the box is made: it measures its items as it is made.
    designHeight_ = args.height;
    createWindow(&parent, nullptr, L"COMBOBOX",
                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 0, combo,
                 colors::window);
    setTabStop(true);
    sizeItems();
    const std::optional<ListsRead> ahead = takeAhead(ahead_);
    if (ahead) {
        listDrives(ahead->drives);
    } else {
        updateDrives();
    }
    setDrive(driveOf(services().currentDirectory()));
}

// Every height set makes the box lay itself out again: only what the
// measuring at its making did not already give.
void DriveComboBox::sizeItems() {
    if (SendMessageW(handle(), CB_GETITEMHEIGHT, 0, 0) != scale(kGlyphSize))
        SendMessageW(handle(), CB_SETITEMHEIGHT, 0, scale(kGlyphSize));
    // The selection field's height makes the closed box as high as asked. What
    // a height set for the field comes to differs between systems (and what a
    // box reports for its field need not be what was set), so measure: the
    // frame's usual height first, then by the difference.
    const int height = scale(designHeight_);
    const auto closedHeight = [this] {
        RECT closed{};
        GetWindowRect(handle(), &closed);
        return static_cast<int>(closed.bottom - closed.top);
    };
    int difference = height - closedHeight();
    int field = height - kClosedBoxFrame;
    for (int attempt = 0; attempt < 3 && difference != 0 && field > 0; ++attempt) {
        SendMessageW(handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        difference = height - closedHeight();
        field += difference;
    }
}

void DriveComboBox::dpiChanged(int) {
    // The window's height is that of the dropped list, not the closed box's.
    const RECT r = bounds();
    SetWindowPos(handle(), nullptr, 0, 0, r.right - r.left, scale(designHeight_ + 8 * kGlyphSize),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizeItems();
    // The dropped list's place is worked out when the window is sized: once more,
    // now that the closed box has its height.
    SetWindowPos(handle(), nullptr, 0, 0, r.right - r.left, scale(designHeight_ + 8 * kGlyphSize),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void DriveComboBox::setDirList(DirectoryListBox* list) {
    if (dirList_) dirList_->driveBox_ = nullptr;
    dirList_ = list;
    if (dirList_) {
        dirList_->driveBox_ = this;
        setDrive(driveOf(dirList_->folder()));
    }
}

void DriveComboBox::updateDrives() { listDrives(readDrives(services())); }

void DriveComboBox::listDrives(const std::vector<DriveRead>& drives) {
    const char shown = drive();
    drives_.clear();
    SendMessageW(handle(), CB_RESETCONTENT, 0, 0);
    std::vector<char> network;
    for (const DriveRead& read : drives) {
        if (read.kind == ui::DriveKind::Network) network.push_back(read.letter);
        const std::wstring text = lowerCase(ui::driveLineText(read.letter, read.kind, read.label, ""));
        drives_.push_back({read.letter, read.kind});
        SendMessageW(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (shown) setDrive(shown);
    lookUpNetworkPaths(network);
}

// What the lookup thread hands the box: the answers not yet shown. The thread
// and the box each hold it, so either may end first.
struct DriveComboBox::NetworkLookup {
    std::mutex mutex;
    std::vector<std::pair<char, std::string>> found;  // letter, network path
};

void DriveComboBox::lookUpNetworkPaths(const std::vector<char>& letters) {
    networkLookup_.reset();
    if (letters.empty()) return;
    auto lookup = std::make_shared<NetworkLookup>();
    networkLookup_ = lookup;
    // The services of this moment: the thread never asks for the process's
    // services while another may be swapped in. The process's own services
    // are never destroyed, so a lookup still waiting on a server when the
    // program ends touches nothing torn down; the box it may outlive is
    // reached only through a message.
    platform::Services& source = services();
    HWND box = handle();
    std::thread([lookup, letters, &source, box] {
        for (char letter : letters) {
            std::string path = source.networkPath(std::string(1, letter) + ":");
            {
                const std::lock_guard<std::mutex> lock(lookup->mutex);
                lookup->found.emplace_back(letter, std::move(path));
            }
            // A box already gone just misses the message.
            PostMessageW(box, kNetworkPathFound, 0, 0);
        }
    }).detach();
}

void DriveComboBox::showNetworkPaths() {
    if (!networkLookup_) return;
    std::vector<std::pair<char, std::string>> found;
    {
        const std::lock_guard<std::mutex> lock(networkLookup_->mutex);
        found.swap(networkLookup_->found);
    }
    for (const auto& [letter, path] : found) {
        if (path.empty()) continue;
        for (size_t i = 0; i < drives_.size(); ++i) {
            if (drives_[i].letter != letter) continue;
            const int index = static_cast<int>(i);
            const int selected = itemIndex();
            const std::wstring text = lowerCase(ui::driveLineText(letter, drives_[i].kind, "", path));
            SendMessageW(handle(), CB_DELETESTRING, i, 0);
            SendMessageW(handle(), CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(text.c_str()));
            if (selected == index) setItemIndex(index);
        }
    }
}

LRESULT DriveComboBox::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kNetworkPathFound) {
        showNetworkPaths();
        return 0;
    }
    return Wnd::wndProc(msg, wParam, lParam);
}

int DriveComboBox::count() const { return static_cast<int>(SendMessageW(handle(), CB_GETCOUNT, 0, 0)); }

std::string DriveComboBox::item(int index) const { return itemText(handle(), CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }

int DriveComboBox::itemIndex() const {
    LRESULT index = SendMessageW(handle(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void DriveComboBox::setItemIndex(int index) {
    if (index < 0 || index >= count()) index = -1;
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

char DriveComboBox::drive() const {
    const int index = itemIndex();
    return index < 0 || index >= static_cast<int>(drives_.size()) ? 0 : drives_[static_cast<size_t>(index)].letter;
}

void DriveComboBox::setDrive(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].letter == letter) {
            setItemIndex(static_cast<int>(i));
            return;
        }
    }
}

bool DriveComboBox::reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_MEASUREITEM: {
        // The selection field: the closed box is the field and its frame,
        // commonly 6 pixels (sizeItems() measures what it comes to).
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->itemID != static_cast<UINT>(-1)) break;
        item->itemHeight = static_cast<UINT>(std::max(1, scale(designHeight_) - kClosedBoxFrame));
        result = TRUE;
        return true;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            // The box shows the chosen drive even when it cannot be opened.
            runEvent([this] {
                if (dirList_) dirList_->setDrive(drive());
                if (onChange) onChange(this);
            });
            result = 0;
            return true;
        }
        break;
    default:
        break;
    }
    return ownerDrawn(*this, msg, lParam, result, [this](const DRAWITEMSTRUCT& item) { drawItem(item); });
}

void DriveComboBox::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= drives_.size()) {
        FillRect(item.hDC, &item.rcItem, brush());
        return;
    }
    const Drive d = drives_[item.itemID];
    drawLine(*this, item, 2, platform::widen(this->item(static_cast<int>(item.itemID))),
             [&](HDC dc, int x, int y) { drawDriveGlyph(dc, x, y, dpi(), d.kind); });
}

}  // namespace ui
