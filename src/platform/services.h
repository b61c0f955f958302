// The operations the program needs of Windows, behind one replaceable object.
//
// Everything outside src/platform reaches the system through services(). Tests
// derive from RealServices, override the calls they want to watch or break, and
// install their object with ScopedServices for the length of a test.
//
// Threads. Every service is called from the GUI thread, with two exceptions.
// The picture tree's reading thread (pictures/tree_reader.h) calls readFolder,
// so readFolder, in the real services and in every replacement, must not
// touch windows or state that belongs to the GUI thread. And while a JPEG is
// converted into the wallpaper bitmap, the conversion's writer thread calls
// writeFileAt for the pixel bands (and for a turned photo's bands, into a
// temporary file of their own), one call at a time, through the services
// the ReplacingFile was made with (platform/replacing_file.h), on the handle
// the GUI thread created; the GUI thread meanwhile decodes, reading the
// picture (or a turned photo's bands) with readFileAt. Hence writeFileAt,
// in the real services and in every replacement, must not touch windows or
// state that belongs to the GUI thread (nor state readFileAt uses).
#pragma once

#include "platform/handles.h"

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct IWICImagingFactory;

namespace platform {

// One entry of a file search.
struct FoundFile {
    std::string name;          // long name as stored, UTF-8
    std::uint64_t size = 0;
    DWORD attributes = 0;
};

// One entry of a folder read whole.
struct FolderItem {
    std::string name;       // long name, UTF-8
    std::string shortName;  // the 8.3 name where the volume keeps one, else empty
    DWORD attributes = 0;
};

// Who a folder is, whatever path led to it.
struct FolderId {
    std::uint32_t volume = 0;  // the volume's serial number
    std::uint64_t index = 0;   // the folder's file index on it
    bool known = false;        // false where the system gave none
};

enum class RegRoot { CurrentUser, LocalMachine };

// What became of a registry change.
enum class RegResult {
    Done,       // the value was written, or is gone
    NotOpened,  // the key could not be opened (or created) with the right asked for: denied or missing
    Refused,    // the key opened, but the value could not be set or deleted
};

// What the shell's wallpaper object answers for one monitor it lists.
enum class MonitorState {
    Attached,  // the rectangle is the monitor's place on the desktop
    Detached,  // listed, but not attached now (S_FALSE)
    Failed,    // the call failed
};

// The shell's wallpaper object (IDesktopWallpaper, Windows 8 and later): the
// monitors in the system's order, and a wallpaper for each. Monitor ids are
// the device paths the shell gives; they hold only for the object's lifetime.
class DesktopWallpaper {
public:
    virtual ~DesktopWallpaper() = default;
    // GetMonitorDevicePathCount; false when the call fails.
    virtual bool monitorCount(unsigned& count) = 0;
    // GetMonitorDevicePathAt; false when the call fails.
    virtual bool monitorId(unsigned index, std::string& id) = 0;
    // GetMonitorRECT.
    virtual MonitorState monitorRect(const std::string& id, RECT& rect) = 0;
    // SetWallpaper with a bitmap file; false when the call fails.
    virtual bool setWallpaper(const std::string& id, const std::string& file) = 0;
    // SetPosition with a DWPOS_* value, for every monitor; false when the call fails.
    virtual bool setPosition(int position) = 0;
};

class Services {
public:
    virtual ~Services() = default;

    // --- window timers (the toolkit's Timer goes through these) ---
    // Returns false when the system has no timer to give.
    virtual bool setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) = 0;
    virtual void killTimer(HWND hwnd, UINT_PTR id) = 0;

    // --- user-facing shell ---
    // Modal message box; returns the button pressed.
    virtual int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) = 0;
    // ShellExecute with no verb, no parameters, no folder, SW_SHOWNORMAL. Result ignored.
    virtual void openLink(HWND owner, const std::string& target) = 0;
    // Shell_NotifyIcon. Returns the system's answer.
    virtual bool notifyIcon(DWORD message, NOTIFYICONDATAW& data) = 0;
    // Whether the user has a high-contrast scheme on (SPI_GETHIGHCONTRAST).
    virtual bool highContrast() = 0;
    // RegisterHotKey for the window; false when the system refuses (another
    // program holds the combination).
    virtual bool registerHotKey(HWND window, int id, UINT modifiers, UINT key) = 0;
    virtual void unregisterHotKey(HWND window, int id) = 0;
    // Explorer on the file's folder with the file selected
    // (SHOpenFolderAndSelectItems); false when that fails.
    virtual bool showFileInFolder(const std::string& path) = 0;

    // --- desktop wallpaper ---
    // SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, path, SPIF_SENDWININICHANGE).
    virtual bool setDeskWallpaper(const std::string& path) = 0;
    // Bits per pixel times planes of the screen.
    virtual int displayBitsPerPixel() = 0;
    // The shell's wallpaper object, made on the calling (GUI) thread and
    // released with the owner; null where the system has none.
    virtual std::unique_ptr<DesktopWallpaper> desktopWallpaper() = 0;
    // The Windows Imaging Component's factory, through which every codec of
    // the system is made (empty when the component cannot be made).
    virtual ComRef<IWICImagingFactory> imagingFactory() = 0;
    // The place of the monitor that shows the window (MonitorFromWindow, the
    // nearest one); false when there is none.
    virtual bool windowMonitorRect(HWND window, RECT& rect) = 0;
    // GetSysColor(COLOR_DESKTOP): the colour around and behind the wallpaper (0x00BBGGRR).
    virtual std::uint32_t desktopColour() = 0;
    // SHQueryUserNotificationState: whether a full-screen program or a
    // presentation has the screen (QUNS_*); 0 when the call fails.
    virtual int userNotificationState() = 0;

    // --- registry (REG_SZ values) ---
    // Each key is opened for the one right the call needs: KEY_SET_VALUE to write
    // or delete, KEY_QUERY_VALUE to read.
    // Opens the key (creating it when create is true) and sets the value.
    // flush: RegFlushKey before closing.
    virtual RegResult regWriteString(RegRoot root, const std::string& key, const std::string& name,
                                     const std::string& value, bool create, bool flush) = 0;
    // Deletes the value and flushes the key. Done also when the key or the value
    // is missing: either way the value is gone.
    virtual RegResult regDeleteValue(RegRoot root, const std::string& key, const std::string& name) = 0;
    // Reads a REG_SZ value; false when absent or unreadable.
    virtual bool regReadString(RegRoot root, const std::string& key, const std::string& name,
                               std::string& value) = 0;

    // --- the system's profile reader ---
    // GetPrivateProfileString: at most 2047 characters of the value; the
    // default when file, section or key is missing. The program reads its
    // settings file itself (settings/ini_file.h); the tests hold its answers
    // against the system's.
    virtual std::string profileRead(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& defaultValue) = 0;

    // --- files and folders ---
    virtual bool copyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
    virtual std::vector<FoundFile> findFiles(const std::string& pattern) = 0;
    virtual std::string currentDirectory() = 0;
    // 0 on success, otherwise the system error code.
    virtual DWORD setCurrentDirectory(const std::string& path) = 0;
    // INVALID_FILE_ATTRIBUTES when the path names nothing.
    virtual DWORD fileAttributes(const std::string& path) = 0;
    virtual bool setFileAttributes(const std::string& path, DWORD attributes) = 0;

    // --- folders read whole (also from the picture tree's reading thread) ---
    // Every entry of the folder but "." and "..", with their 8.3 names, and
    // who the folder is (followed through links). False when the folder
    // cannot be searched.
    virtual bool readFolder(const std::string& folder, FolderId& id, std::vector<FolderItem>& items) = 0;

    // --- whole files, and files written through a temporary one ---
    // Reads all of a file, also while another program holds it open for
    // writing or deleting; false when it cannot be opened or read.
    virtual bool readFile(const std::string& path, std::vector<std::uint8_t>& data) = 0;
    // Reads at most maxBytes from the start of a file; false when it cannot be opened or read.
    virtual bool readFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& data) = 0;
    // Creates a new file for writing (CREATE_NEW: never one that is already
    // there, nor through a link planted at its name); the caller owns it. An
    // empty handle on failure.
    virtual KernelHandle createFile(const std::string& path) = 0;
    // Writes size bytes at offset; false unless all of them were written.
    virtual bool writeFileAt(HANDLE file, std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Closes the file; false when the system reports a failure.
    virtual bool closeFile(KernelHandle file) = 0;
    // Where an existing file really is: its path with every link on the way
    // resolved (a symbolic link's target), and how many names it has (more
    // than one for a file with hard links). False when it cannot be opened.
    virtual bool fileIdentity(const std::string& path, std::string& finalPath, DWORD& names) = 0;
    // Opens an existing file for writing, keeping its contents, alongside
    // programs that hold it open for reading and writing; the caller owns it.
    // An empty handle on failure.
    virtual KernelHandle openFileForWriting(const std::string& path) = 0;
    // Whether another program holds the file open without letting it be
    // deleted or replaced (as an editor may): a sharing violation on opening
    // it for deleting.
    virtual bool heldOpen(const std::string& path) = 0;
    // Cuts the file (or lengthens it) to size bytes.
    virtual bool setFileSize(HANDLE file, std::uint64_t size) = 0;
    // MoveFileEx with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: the destination is
    // replaced whole or not at all.
    virtual bool replaceFile(const std::string& from, const std::string& to) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // Removes the file at path only when it is a plain file: not a folder, no
    // link of any kind (the name itself is opened, FILE_FLAG_OPEN_REPARSE_POINT)
    // and no other name (hard link). A read-only one loses that attribute on
    // the file itself first. False when it is not removed.
    virtual bool removePlainFile(const std::string& path) = 0;
    // FlushFileBuffers: false when the written data did not reach the disk.
    virtual bool flushFile(HANDLE file) = 0;
    // Bytes this user may still write on the volume of the folder; UINT64_MAX when unknown.
    virtual std::uint64_t freeDiskSpace(const std::string& folder) = 0;
    // The text in the system's ANSI code page; false when a character has no exact form there.
    virtual bool toAnsi(const std::string& utf8, std::string& ansi) = 0;
    // ANSI code page text as UTF-8.
    virtual std::string fromAnsi(const std::string& ansi) = 0;

    // --- files read a piece at a time ---
    // Opens a file for reading (others may read it too) and gives its size;
    // an empty handle when it cannot be opened.
    virtual KernelHandle openFileForReading(const std::string& path, std::uint64_t& size) = 0;
    // Reads up to size bytes at offset; got is 0 at the end of the file. False on failure.
    virtual bool readFileAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size, std::size_t& got) = 0;

    // --- drives ---
    virtual DWORD logicalDrives() = 0;                        // bit 0 = A:
    virtual UINT driveType(const std::string& root) = 0;      // "c:\\"
    virtual std::string volumeLabel(const std::string& root) = 0;
    virtual std::string networkPath(const std::string& drive) = 0;  // "x:"

    // --- process and locale ---
    // Full path of the running module, however long.
    virtual std::string exeFileName() = 0;
    virtual std::string decimalSeparator() = 0;     // from the user's regional settings
    virtual std::uint32_t millisecondsSinceMidnightUtc() = 0;
    // Milliseconds since the system started (GetTickCount64).
    virtual std::uint64_t tickCount() = 0;
};

// The real thing: thin wrappers over the wide-character Win32 calls.
class RealServices : public Services {
public:
    bool setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) override;
    void killTimer(HWND hwnd, UINT_PTR id) override;
    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;
    void openLink(HWND owner, const std::string& target) override;
    bool notifyIcon(DWORD message, NOTIFYICONDATAW& data) override;
    bool highContrast() override;
    bool registerHotKey(HWND window, int id, UINT modifiers, UINT key) override;
    void unregisterHotKey(HWND window, int id) override;
    bool showFileInFolder(const std::string& path) override;
    bool setDeskWallpaper(const std::string& path) override;
    int displayBitsPerPixel() override;
    std::unique_ptr<DesktopWallpaper> desktopWallpaper() override;  // platform/desktop_wallpaper.cpp
    ComRef<IWICImagingFactory> imagingFactory() override;            // platform/imaging_factory.cpp
    bool windowMonitorRect(HWND window, RECT& rect) override;
    std::uint32_t desktopColour() override;
    int userNotificationState() override;
    RegResult regWriteString(RegRoot root, const std::string& key, const std::string& name,
                             const std::string& value, bool create, bool flush) override;
    RegResult regDeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
    bool regReadString(RegRoot root, const std::string& key, const std::string& name,
                       std::string& value) override;
    std::string profileRead(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& defaultValue) override;
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    std::vector<FoundFile> findFiles(const std::string& pattern) override;
    std::string currentDirectory() override;
    DWORD setCurrentDirectory(const std::string& path) override;
    DWORD fileAttributes(const std::string& path) override;
    bool setFileAttributes(const std::string& path, DWORD attributes) override;
    bool readFolder(const std::string& folder, FolderId& id, std::vector<FolderItem>& items) override;
    bool readFile(const std::string& path, std::vector<std::uint8_t>& data) override;
    bool readFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& data) override;
    KernelHandle createFile(const std::string& path) override;
    bool writeFileAt(HANDLE file, std::uint64_t offset, const void* data, std::size_t size) override;
    bool closeFile(KernelHandle file) override;
    bool fileIdentity(const std::string& path, std::string& finalPath, DWORD& names) override;
    KernelHandle openFileForWriting(const std::string& path) override;
    bool heldOpen(const std::string& path) override;
    bool setFileSize(HANDLE file, std::uint64_t size) override;
    bool replaceFile(const std::string& from, const std::string& to) override;
    bool deleteFile(const std::string& path) override;
    bool removePlainFile(const std::string& path) override;
    bool flushFile(HANDLE file) override;
    std::uint64_t freeDiskSpace(const std::string& folder) override;
    bool toAnsi(const std::string& utf8, std::string& ansi) override;
    std::string fromAnsi(const std::string& ansi) override;
    KernelHandle openFileForReading(const std::string& path, std::uint64_t& size) override;
    bool readFileAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size, std::size_t& got) override;
    DWORD logicalDrives() override;
    UINT driveType(const std::string& root) override;
    std::string volumeLabel(const std::string& root) override;
    std::string networkPath(const std::string& drive) override;
    std::string exeFileName() override;
    std::string decimalSeparator() override;
    std::uint32_t millisecondsSinceMidnightUtc() override;
    std::uint64_t tickCount() override;
};

// Whether path names an existing file (a folder does not count), as the
// services in force see it.
bool isExistingFile(const std::string& path);

// The services in force: the real ones unless a test installed its own.
Services& services();

// Installs a replacement for the lifetime of this object.
class ScopedServices {
public:
    explicit ScopedServices(Services& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services* previous_;
};

}  // namespace platform
