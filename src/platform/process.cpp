#include "platform/process.h"

#include "platform/core/paths.h"
#include "platform/services.h"

#include <objbase.h>

#include <string>

namespace platform {

void loadDllsFromSystemFolderOnly() {
    // Looked up rather than imported: Windows 7 has the call only with its loader
    // update, and an import would keep the program from starting without it.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto set =
        moduleFunction<SetDefaultDllDirectoriesFn>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

Module loadSystemLibrary(const wchar_t* fileName) {
    Module module(LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A loader that does not know the flag: name the system folder in full instead.
    const UINT length = GetSystemDirectoryW(nullptr, 0);
    if (length == 0) return Module();
    std::wstring path(length, L'\0');
    path.resize(GetSystemDirectoryW(path.data(), length));
    return Module(LoadLibraryW((path + L"\\" + fileName).c_str()));
}

std::wstring readGrowing(const std::function<DWORD(wchar_t* buffer, DWORD size)>& read) {
    // No path on Windows is longer than 32767 characters; the bound only keeps
    // the loop finite.
    constexpr DWORD kLongest = 1u << 16;
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = read(buffer.data(), size);
        if (length == 0) return {};
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        // A text that filled the buffer was cut (Windows XP even leaves it
        // unterminated and sets no error): ask again with more room.
        if (size >= kLongest) return {};
        buffer.resize(size * 2);
    }
}

std::wstring moduleFileName(HMODULE module) {
    return readGrowing([module](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(module, buffer, size); });
}

std::string exePath() { return exeFolder(services().exeFileName()); }

ComApartment::ComApartment() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // S_FALSE: already in such an apartment, which still wants its own uninitialise.
    initialized_ = SUCCEEDED(result);
}

ComApartment::~ComApartment() {
    if (initialized_) CoUninitialize();
}

namespace {
ComOnDemand* currentComOnDemand = nullptr;
}  // namespace

ComOnDemand::ComOnDemand() : previous_(currentComOnDemand) {
    currentComOnDemand = this;
}

ComOnDemand::~ComOnDemand() {
    currentComOnDemand = previous_;
}

void ComOnDemand::need() {
    if (currentComOnDemand && !currentComOnDemand->apartment_)
        currentComOnDemand->apartment_ = std::make_unique<ComApartment>();
}

}  // namespace platform
