/*
 * Routes the program's system calls through a replaceable Services object. services() returns the
 * object the innermost live ScopedServices put in place, or else the process-wide RealServices,
 * whose members wrap Win32 calls for timers, the shell, the registry, files, folders, drives and
 * locale. Text arrives as UTF-8 and is widened to UTF-16 for the system. File paths of MAX_PATH
 * bytes or more are given the extended-length form by filePath, though several members widen paths
 * without it. ScopedServices objects nest: each restores the one before it, so they must end in
 * reverse order of creation.
 */
#include "platform/services.h"

#include "platform/core/paths.h"
#include "platform/handles.h"
#include "platform/process.h"
#include "platform/text.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace platform {
namespace {

// LocalMachine maps to HKEY_LOCAL_MACHINE; every other value maps to HKEY_CURRENT_USER.
HKEY rootKey(RegRoot root) {
    return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Never destroyed: a lookup thread left running (the network paths of the
// drive box) may still call it while the program's statics are torn down.
RealServices& realServices() {
    // Built on the first call; the reference keeps the object reachable without any destructor
    // running at exit.
    static RealServices& real = *new RealServices;
    return real;
}

// Set only by ScopedServices; null means the real services are in force.
Services* current = nullptr;

// A file's path as the file functions take it: beyond MAX_PATH in the
// extended-length form, so that a long path reaches the file and is never
// refused or cut; shorter ones as they are.
std::wstring filePath(const std::string& path) {
    // The check counts UTF-8 bytes, not characters. A 259-byte path is passed as it is; a 260-byte
    // one gets the extended-length prefix.
    return widen(path.size() < MAX_PATH ? path : platform::extendedLengthPath(path));
}

}  // namespace

Services& services() {
    // Called fresh on each use, so a ScopedServices that ends returns later calls to the previous
    // services.
    return current ? *current : realServices();
}

bool isExistingFile(const std::string& path) {
    // An empty path is refused here and never reaches the services.
    if (path.empty()) return false;
    // Asks through services() so a replacement sees the query. A missing path gives
    // INVALID_FILE_ATTRIBUTES; a folder has the directory bit. Both give false.
    const DWORD attributes = services().fileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The previous replacement is kept so the destructor can restore it when this one goes.
ScopedServices::ScopedServices(Services& replacement) : previous_(current) {
    current = &replacement;
}

ScopedServices::~ScopedServices() {
    current = previous_;
}

bool RealServices::setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) {
    // With no callback, the timer is delivered as WM_TIMER messages to hwnd. SetTimer returns 0 on
    // failure.
    return SetTimer(hwnd, id, milliseconds, nullptr) != 0;
}

void RealServices::killTimer(HWND hwnd, UINT_PTR id) {
    KillTimer(hwnd, id);
}

int RealServices::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    return MessageBoxW(owner, widen(text).c_str(), widen(caption).c_str(), flags);
}

void RealServices::openLink(HWND owner, const std::string& target) {
    // The shell wants a COM apartment, so the thread joins one first. The result of ShellExecuteW
    // is not checked.
    ComOnDemand::need();
    ShellExecuteW(owner, nullptr, widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool RealServices::registerHotKey(HWND window, int id, UINT modifiers, UINT key) {
    return RegisterHotKey(window, id, modifiers, key) != FALSE;
}

void RealServices::unregisterHotKey(HWND window, int id) { UnregisterHotKey(window, id); }

bool RealServices::showFileInFolder(const std::string& path) {
    ComOnDemand::need();
    // The item list is freed by ScopeExit on every return after this one.
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(widen(path).c_str());
    if (!item) return false;
    const ScopeExit freeItem([item] { ILFree(item); });
    // With no children named, the shell opens the folder that holds item and selects item in it.
    return SUCCEEDED(SHOpenFolderAndSelectItems(item, 0, nullptr, 0));
}

bool RealServices::notifyIcon(DWORD message, NOTIFYICONDATAW& data) {
    return Shell_NotifyIconW(message, &data) != FALSE;
}

bool RealServices::highContrast() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    // True only when the query itself succeeds and the high-contrast flag is set.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

bool RealServices::setDeskWallpaper(const std::string& path) {
    // Kept as a non-const copy because the call takes a writable pointer to the path.
    std::wstring wide = widen(path);
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wide.data(), SPIF_SENDWININICHANGE) != FALSE;
}

int RealServices::displayBitsPerPixel() {
    const WindowDC screen(nullptr);
    // Bits per pixel times colour planes, for example 32 × 1 = 32.
    return GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
}

std::uint32_t RealServices::desktopColour() { return GetSysColor(COLOR_DESKTOP); }

int RealServices::userNotificationState() {
    QUERY_USER_NOTIFICATION_STATE state{};
    // A failed query gives 0, which the notification-state enumeration does not use, since its
    // values start at 1.
    return SUCCEEDED(SHQueryUserNotificationState(&state)) ? static_cast<int>(state) : 0;
}

RegResult RealServices::regWriteString(RegRoot root, const std::string& key, const std::string& name,
                                       const std::string& value, bool create, bool flush) {
    RegKey hkey;
    // With create, missing keys on the way are made. Without it, a missing key fails and the call
    // reports NotOpened.
    const LONG rc = create ? RegCreateKeyExW(rootKey(root), widen(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_SET_VALUE, nullptr, hkey.receive(), nullptr)
                           : RegOpenKeyExW(rootKey(root), widen(key).c_str(), 0, KEY_SET_VALUE, hkey.receive());
    if (rc != ERROR_SUCCESS) return RegResult::NotOpened;
    const std::wstring data = widen(value);
    // The size counts the terminating null: "abc" is 4 wide characters, so 8 bytes are stored.
    const LONG set = RegSetValueExW(hkey.get(), widen(name).c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    // The flush is attempted even when setting the value failed, and its result is not checked.
    if (flush) RegFlushKey(hkey.get());
    return set == ERROR_SUCCESS ? RegResult::Done : RegResult::Refused;
}

RegResult RealServices::regDeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    RegKey hkey;
    const LONG rc = RegOpenKeyExW(rootKey(root), widen(key).c_str(), 0, KEY_SET_VALUE, hkey.receive());
    // A missing key means the value is already absent, so that counts as Done. The same holds for
    // a missing value, checked below.
    if (rc == ERROR_FILE_NOT_FOUND) return RegResult::Done;
    if (rc != ERROR_SUCCESS) return RegResult::NotOpened;
    const LONG deleted = RegDeleteValueW(hkey.get(), widen(name).c_str());
    // Flushed whatever the deletion gave.
    RegFlushKey(hkey.get());
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? RegResult::Done : RegResult::Refused;
}

bool RealServices::regReadString(RegRoot root, const std::string& key, const std::string& name,
                                 std::string& value) {
    RegKey hkey;
    if (RegOpenKeyExW(rootKey(root), widen(key).c_str(), 0, KEY_QUERY_VALUE, hkey.receive()) != ERROR_SUCCESS)
        return false;
    const std::wstring wname = widen(name);
    DWORD type = 0, bytes = 0;
    // The first query asks only for the type and the size in bytes. Any type other than REG_SZ and
    // REG_EXPAND_SZ is refused, and REG_EXPAND_SZ is returned unexpanded.
    LONG rc = RegQueryValueExW(hkey.get(), wname.c_str(), nullptr, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // One extra character beyond the stored size stays null, so even a value stored without its
    // terminator ends. For example, 6 bytes give a buffer of 4 characters, and the second query is
    // allowed only the first 3.
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    // If the value grew between the two queries, this read fails and so does the call.
    rc = RegQueryValueExW(hkey.get(), wname.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (rc != ERROR_SUCCESS) return false;
    // c_str stops at the first null, so anything after an embedded null is dropped.
    value = narrow(buffer.c_str());
    return true;
}

std::string RealServices::profileRead(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& defaultValue) {
    // The buffer is fixed at 2048 characters, so a longer value comes back cut by the system call.
    wchar_t buffer[2048];
    DWORD n = GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(defaultValue).c_str(),
                                       buffer, 2048, widen(file).c_str());
    // n counts the characters copied without the terminator, so exactly that many are converted.
    return narrow(buffer, static_cast<int>(n));
}

bool RealServices::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
    return CopyFileW(widen(from).c_str(), widen(to).c_str(), failIfExists ? TRUE : FALSE) != FALSE;
}

// The pattern is widened without filePath. namesIn in replacing_file adds the extended-length form
// itself.
std::vector<FoundFile> RealServices::findFiles(const std::string& pattern) {
    std::vector<FoundFile> found;
    WIN32_FIND_DATAW data;
    const FindHandle search(FindFirstFileW(widen(pattern).c_str(), &data));
    // No match and a failed search both give an empty list.
    if (!search) return found;
    do {
        FoundFile f;
        f.name = narrow(data.cFileName);
        // The two 32-bit halves are joined: a high part of 1 and a low part of 0 give 4 GiB.
        f.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        f.attributes = data.dwFileAttributes;
        found.push_back(std::move(f));
    } while (FindNextFileW(search.get(), &data));
    return found;
}

bool RealServices::readFolder(const std::string& folder, FolderId& id, std::vector<FolderItem>& items) {
    // FIND_FIRST_EX_LARGE_FETCH lets the system fetch entries in larger batches.
    const std::wstring path = filePath(joinPath(folder, "*"));
    WIN32_FIND_DATAW data;
    const FindHandle search(FindFirstFileExW(path.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH));
    if (search) {
        do {
            const wchar_t* name = data.cFileName;
            // "." and ".." are skipped, and so is no other name that starts with a dot.
            if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
            FolderItem item;
            item.name = narrow(name);
            // The 8.3 short name is set only when the file system has one for the entry.
            if (data.cAlternateFileName[0]) item.shortName = narrow(data.cAlternateFileName);
            item.attributes = data.dwFileAttributes;
            items.push_back(std::move(item));
        } while (FindNextFileW(search.get(), &data));
        // The loop ends when FindNextFileW fails. Only ERROR_NO_MORE_FILES means the listing was
        // read whole; other errors give false with items already appended. The items vector is
        // appended to and never cleared here.
        if (GetLastError() != ERROR_NO_MORE_FILES) return false;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {  // an empty drive's root has not even "."
        return false;
    }
    // The folder itself, opened through any link on the way, tells who it is.
    const KernelHandle opened(CreateFileW(filePath(folder).c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // id is reset first, so it stays unknown when the folder cannot be opened. The listing still
    // succeeds in that case.
    id = FolderId{};
    if (opened && GetFileInformationByHandle(opened.get(), &info)) {
        id.volume = info.dwVolumeSerialNumber;
        // The volume serial and the file index together name the folder, so one folder reached by
        // two paths gets the same id.
        id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id.known = true;
    }
    return true;
}

std::string RealServices::currentDirectory() {
    // With no buffer, the call returns the size needed including the terminator. The second call
    // returns the length without it, which the resize then trims to.
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(n, L'\0');
    n = GetCurrentDirectoryW(n, buffer.data());
    buffer.resize(n);
    return narrow(buffer);
}

DWORD RealServices::setCurrentDirectory(const std::string& path) {
    if (SetCurrentDirectoryW(widen(path).c_str())) return 0;
    DWORD error = GetLastError();
    // Failure never comes back as 0: a missing error code is replaced by ERROR_PATH_NOT_FOUND.
    return error ? error : ERROR_PATH_NOT_FOUND;
}

DWORD RealServices::fileAttributes(const std::string& path) {
    return GetFileAttributesW(filePath(path).c_str());
}

bool RealServices::setFileAttributes(const std::string& path, DWORD attributes) {
    return SetFileAttributesW(filePath(path).c_str(), attributes) != FALSE;
}

namespace {

// Reads the file from its start, at most limit bytes of it. Others may hold
// it open for anything, as the system's profile reader allows: an editor
// with the settings file open does not hide them.
bool readFileUpTo(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& data) {
    const KernelHandle file(CreateFileW(filePath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    // A negative size is treated as a failure.
    bool ok = GetFileSizeEx(file.get(), &size) != FALSE && size.QuadPart >= 0;
    // At most limit bytes are read. For example, a 10 MiB file with a limit of 4096 gives 4096
    // bytes.
    const std::uint64_t wanted = ok ? std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), limit) : 0;
    // Where size_t is 32 bits, a wanted size above its range fails rather than being cut.
    ok = ok && wanted <= SIZE_MAX;
    if (ok) {
        data.resize(static_cast<std::size_t>(wanted));  // may throw std::bad_alloc
        std::size_t done = 0;
        while (ok && done < data.size()) {
            // Each read asks for at most 16 MiB (1 << 24) so the count fits a DWORD. A read that
            // returns 0 bytes means the file ended early, and the call fails.
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24));
            DWORD got = 0;
            ok = ReadFile(file.get(), data.data() + done, chunk, &got, nullptr) != FALSE && got != 0;
            done += got;
        }
    }
    // On failure, data may already have been resized and partly filled.
    return ok;
}

}  // namespace

bool RealServices::readFile(const std::string& path, std::vector<std::uint8_t>& data) {
    // UINT64_MAX as the limit reads the whole file.
    return readFileUpTo(path, UINT64_MAX, data);
}

bool RealServices::readFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& data) {
    return readFileUpTo(path, maxBytes, data);
}

bool RealServices::windowMonitorRect(HWND window, RECT& rect) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A window off every screen is given the nearest monitor. rcMonitor is the full monitor area,
    // taskbar included.
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return false;
    rect = info.rcMonitor;
    return true;
}

KernelHandle RealServices::openFileForReading(const std::string& path, std::uint64_t& size) {
    // Sharing read only, the open fails while another handle writes the file. The size is taken
    // once, when the file is opened.
    KernelHandle file(CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER length{};
    if (!file || !GetFileSizeEx(file.get(), &length) || length.QuadPart < 0) return {};
    size = static_cast<std::uint64_t>(length.QuadPart);
    return file;
}

bool RealServices::readFileAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size, std::size_t& got) {
    OVERLAPPED at{};
    // The offset travels in OVERLAPPED, so each read names its own position.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    // A read asks for at most 16 MiB, so got may be less than size. ReplacingFile::readAt loops
    // until all of it is read.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 24));
    if (!ReadFile(file, data, chunk, &read, &at)) {
        got = 0;
        // Reading at or past the end gives ERROR_HANDLE_EOF, which counts as success with got 0.
        // readAt then treats got 0 as a failure.
        return GetLastError() == ERROR_HANDLE_EOF;
    }
    got = read;
    return true;
}

KernelHandle RealServices::createFile(const std::string& path) {
    // CREATE_NEW fails when anything already exists at the path. Share mode 0 keeps others out
    // while the handle is open.
    return KernelHandle(CreateFileW(filePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool RealServices::writeFileAt(HANDLE file, std::uint64_t offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 24));
        DWORD written = 0;
        // A write that reports 0 bytes is a failure, which keeps the loop from running forever.
        if (!WriteFile(file, bytes, chunk, &written, &at) || written == 0) return false;
        bytes += written;
        offset += written;
        size -= written;
    }
    return true;
}

bool RealServices::closeFile(KernelHandle file) {
    // Returns the result of closing, so a failed close reaches ReplacingFile::finish.
    return file.close();
}

bool RealServices::fileIdentity(const std::string& path, std::string& finalPath, DWORD& names) {
    // The path is widened as it is, without the extended-length form. Access 0 asks only for the
    // file's information, and links on the way are followed.
    const KernelHandle file(CreateFileW(widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return false;
    // The first call gives the size needed including the terminator. A result at or above the
    // buffer's size in the second call means the path grew in between.
    DWORD n = GetFinalPathNameByHandleW(file.get(), nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return false;
    std::wstring buffer(n, L'\0');
    n = GetFinalPathNameByHandleW(file.get(), buffer.data(), n, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= buffer.size()) return false;
    buffer.resize(n);
    std::string resolved = narrow(buffer);
    if (resolved.rfind("\\\\?\\UNC\\", 0) == 0) resolved = "\\\\" + resolved.substr(8);
    else if (resolved.rfind("\\\\?\\", 0) == 0) resolved = resolved.substr(4);
    finalPath = resolved;
    // The number of hard links, that is, names that reach this file's data.
    names = info.nNumberOfLinks;
    return true;
}

KernelHandle RealServices::openFileForWriting(const std::string& path) {
    // The path is widened as it is. Others may keep reading or writing, but no one may delete the
    // file meanwhile.
    return KernelHandle(CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool RealServices::heldOpen(const std::string& path) {
    // DELETE access is asked with every share mode, so the open meets a sharing violation only
    // when a handle already open denies delete sharing. A missing file gives false.
    const KernelHandle file(CreateFileW(filePath(path).c_str(), DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

bool RealServices::setFileSize(HANDLE file, std::uint64_t size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    // The file pointer is moved to size, then the end of the file is set there. The pointer stays
    // at size afterwards.
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

bool RealServices::replaceFile(const std::string& from, const std::string& to) {
    // The target is replaced if it exists. Write-through makes the call return only once the move
    // has reached the disk. Without MOVEFILE_COPY_ALLOWED, a move to another volume fails.
    return MoveFileExW(filePath(from).c_str(), filePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
}

bool RealServices::deleteFile(const std::string& path) {
    return DeleteFileW(filePath(path).c_str()) != FALSE;
}

bool RealServices::removePlainFile(const std::string& path) {
    // Opened by its own name: a link is opened as the link, not as its target.
    const KernelHandle file(CreateFileW(filePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // Share mode 0 means the removal fails while anyone else has the file open.
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return false;
    // Folders, links and files with more than one name are refused, so removing the file never
    // reaches data that another name still uses.
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nNumberOfLinks != 1)
        return false;
    // A read-only file cannot be marked for deletion, so that flag is cleared first. An attribute
    // value of 0 in FILE_BASIC_INFO would leave the attributes unchanged, hence
    // FILE_ATTRIBUTE_NORMAL when nothing else remains.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic{};  // times 0: left as they are
        const DWORD rest = info.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
        basic.FileAttributes = rest != 0 ? rest : FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic)) return false;
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    // The file goes when this handle closes, as file leaves scope.
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool RealServices::flushFile(HANDLE file) {
    return FlushFileBuffers(file) != FALSE;
}

std::uint64_t RealServices::freeDiskSpace(const std::string& folder) {
    ULARGE_INTEGER available{};
    // A failed query gives UINT64_MAX, the same answer as unlimited room. The free space counted
    // is the space this user may use.
    if (!GetDiskFreeSpaceExW(widen(folder).c_str(), &available, nullptr, nullptr)) return UINT64_MAX;
    return available.QuadPart;
}

bool RealServices::toAnsi(const std::string& utf8, std::string& ansi) {
    const std::wstring wide = widen(utf8);
    ansi.clear();
    // Empty text converts to empty text and succeeds.
    if (wide.empty()) return true;
    const UINT codePage = GetACP();
    // Under a UTF-8 code page the bytes are already right, so they are copied.
    if (codePage == CP_UTF8) {
        ansi = utf8;
        return true;
    }
    const int length = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    // With best-fit mapping off, any character the code page lacks sets lossy. For example,
    // Chinese text under code page 1252 fails.
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return false;
    ansi.resize(static_cast<std::size_t>(n));
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, ansi.data(), n, nullptr, &lossy);
    return !lossy;
}

std::string RealServices::fromAnsi(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int length = static_cast<int>(ansi.size());
    // The length is given explicitly, so no terminator is counted or written.
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), n);
    return narrow(wide);
}

DWORD RealServices::logicalDrives() {
    // Bit 0 is A:, bit 2 is C:, and so on; for example 0b101 means A: and C:.
    return GetLogicalDrives();
}

UINT RealServices::driveType(const std::string& root) {
    // root is expected to name a drive root such as C:\. The result is one of the DRIVE_
    // constants.
    return GetDriveTypeW(widen(root).c_str());
}

std::string RealServices::volumeLabel(const std::string& root) {
    wchar_t name[MAX_PATH + 1] = {};
    // An empty removable drive fails quietly instead of raising a system dialog. The mode is
    // process-wide and is restored right after the call.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    BOOL ok = GetVolumeInformationW(widen(root).c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
    SetErrorMode(oldMode);
    // Empty both on failure and for a volume without a label.
    return ok ? narrow(name) : std::string();
}

std::string RealServices::networkPath(const std::string& drive) {
    using WNetGetConnectionFn = DWORD(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);
    // mpr.dll is loaded on demand, from the system folder only: most runs never
    // look at a network drive. It is never unloaded, not even as the program
    // ends: the drive box's lookup thread may be inside it then.
    static const Module& mpr = *new Module(loadSystemLibrary(L"mpr.dll"));
    // Null when mpr.dll could not be loaded or lacks the function.
    const auto fn = moduleFunction<WNetGetConnectionFn>(mpr.get(), "WNetGetConnectionW");
    if (!fn) return {};
    const std::wstring name = widen(drive);
    std::wstring remote(MAX_PATH + 1, L'\0');
    DWORD size = static_cast<DWORD>(remote.size());
    // size is in characters, both going in and coming out.
    DWORD rc = fn(name.c_str(), remote.data(), &size);
    if (rc == ERROR_MORE_DATA) {  // size now says how much it takes
        // One more character than reported, so the result surely ends in a null.
        remote.assign(size + 1, L'\0');
        rc = fn(name.c_str(), remote.data(), &size);
    }
    // A drive that is not a network connection gives an empty string.
    if (rc != NO_ERROR) return {};
    return narrow(remote.c_str());
}

std::string RealServices::exeFileName() {
    // A null module gives the executable's own path, read through readGrowing whatever its length.
    return narrow(moduleFileName(nullptr));
}

std::string RealServices::decimalSeparator() {
    wchar_t buffer[8] = {};
    // The returned count includes the terminator, so 1 or less means failure or an empty
    // separator, and "." is used then.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) <= 1) return ".";
    return narrow(buffer);
}

std::uint32_t RealServices::millisecondsSinceMidnightUtc() {
    SYSTEMTIME t;
    GetSystemTime(&t);
    // For example, 13:45:07.250 gives ((13 × 60 + 45) × 60 + 7) × 1000 + 250 = 49,507,250. A day
    // stays under 86,400,000, which fits in 32 bits.
    return ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * 1000u + t.wMilliseconds;
}

// Milliseconds since the system started, as a 64-bit count that does not wrap after 49.7 days the
// way GetTickCount does.
std::uint64_t RealServices::tickCount() { return GetTickCount64(); }

}  // namespace platform
