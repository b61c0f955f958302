#include "platform/single_copy.h"

#include "platform/core/paths.h"
#include "platform/text.h"

#include <cstdint>
#include <cwchar>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The folder's full path, long names, in capitals, ending in a backslash.
std::wstring folderPathKey(const std::string& folder) {
    std::wstring path = widen(folder);
    if (DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr)) {
        std::wstring full(n, L'\0');
        n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
        if (n > 0 && n < full.size()) path.assign(full.c_str(), n);
    }
    if (DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0)) {
        std::wstring longPath(n, L'\0');
        n = GetLongPathNameW(path.c_str(), longPath.data(), n);
        if (n > 0 && n < longPath.size()) path.assign(longPath.c_str(), n);
    }
    if (path.empty() || path.back() != L'\\') path += L'\\';
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

// The folder itself, whatever path leads to it: its volume's serial number
// and its file id; its path where the folder cannot be opened.
std::wstring folderKey(const std::string& folder) {
    const KernelHandle handle(CreateFileW(widen(extendedLengthPath(folder)).c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !GetFileInformationByHandle(handle.get(), &info)) return folderPathKey(folder);
    wchar_t key[40];
    std::swprintf(key, 40, L"ID:%08lX:%08lX%08lX", static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow));
    return key;
}

// FNV-1a, 64 bits, over the UTF-16 code units, as 16 hex digits.
std::wstring folderHash(const std::string& folder) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (wchar_t c : folderKey(folder)) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (static_cast<std::uint16_t>(c) >> shift) & 0xFFu;
            hash *= 0x100000001b3u;
        }
    }
    wchar_t text[17];
    std::swprintf(text, 17, L"%016llX", static_cast<unsigned long long>(hash));
    return text;
}

BOOL CALLBACK collectApplicationWindows(HWND hwnd, LPARAM found) {
    wchar_t name[64];
    if (GetClassNameW(hwnd, name, 64) && std::wcscmp(name, kApplicationWindowClass) == 0)
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
    return TRUE;
}


std::wstring mutexNameOfHash(const std::wstring& hash) { return L"Local\\Murvane-" + hash; }
std::wstring wakeMessageNameOfHash(const std::wstring& hash) { return L"Murvane-Show-" + hash; }

}  // namespace

std::wstring folderMutexName(const std::string& folder) { return mutexNameOfHash(folderHash(folder)); }

std::wstring folderWakeMessageName(const std::string& folder) { return wakeMessageNameOfHash(folderHash(folder)); }

FolderCopy::FolderCopy(const std::string& folder) {
    // The folder is looked up once (on a share, each look is a round trip).
    const std::wstring hash = folderHash(folder);
    mutex_.reset(CreateMutexW(nullptr, FALSE, mutexNameOfHash(hash).c_str()));
    wakeMessage_ = RegisterWindowMessageW(wakeMessageNameOfHash(hash).c_str());
    if (!mutex_) return;
    const DWORD taken = WaitForSingleObject(mutex_.get(), 0);
    owned_ = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED;
    first_ = owned_;
}

FolderCopy::~FolderCopy() {
    if (owned_) ReleaseMutex(mutex_.get());
}

FolderCopy::Answer FolderCopy::tellFirstCopy(const std::wstring& command, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    const DWORD self = GetCurrentProcessId();
    COPYDATASTRUCT data{};
    data.dwData = wakeMessage_;
    data.cbData = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(command.c_str());
    // The first copy may still be making its windows, or be busy for a while.
    for (;;) {
        std::vector<HWND> windows;
        if (wakeMessage_ != 0) EnumWindows(collectApplicationWindows, reinterpret_cast<LPARAM>(&windows));
        for (HWND hwnd : windows) {
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            if (process == self) continue;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return Answer::NoAnswer;
            // The copy that answers brings its window to the front: it may.
            AllowSetForegroundWindow(process);
            DWORD_PTR answer = 0;
            const LRESULT sent =
                command.empty()
                    ? SendMessageTimeoutW(hwnd, wakeMessage_, 0, 0, SMTO_BLOCK, static_cast<UINT>(left.count()), &answer)
                    : SendMessageTimeoutW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK,
                                          static_cast<UINT>(left.count()), &answer);
            if (sent && answer == static_cast<DWORD_PTR>(kWakeAnswer)) return Answer::Done;
            if (sent && answer == static_cast<DWORD_PTR>(kCommandFailedAnswer)) return Answer::Failed;
        }
        // The copy that owned the folder has ended (or was never more than a
        // command without a window): this one takes its place.
        if (mutex_) {
            const DWORD taken = WaitForSingleObject(mutex_.get(), 0);
            if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
                owned_ = first_ = true;
                return Answer::BecameFirst;
            }
        }
        if (Clock::now() >= deadline) return Answer::NoAnswer;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace platform
