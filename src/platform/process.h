// What the process sets up for itself before anything else: where DLLs may come
// from, and the COM apartment of the GUI thread; and where the executable lies.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace platform {

// From here on, DLLs loaded by name come only from the system folder, never from
// the executable's folder or the current one. Where the system cannot restrict
// the search (Windows 7 without its loader update), nothing changes.
void loadDllsFromSystemFolderOnly();

// A DLL of the system folder, by file name; none when it cannot be loaded.
Module loadSystemLibrary(const wchar_t* fileName);

// A function of a loaded module, as the type the caller knows it by; null when
// there is no module or it has no such function. Every lookup of a function
// the program does not import goes through here.
template <typename Function>
Function moduleFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A text of any length read through a call of the GetModuleFileName kind: read
// fills a buffer of the given size and returns the number of characters put
// there, the size itself when the text was cut, 0 on failure. The buffer grows
// until the text fits; empty on failure.
std::wstring readGrowing(const std::function<DWORD(wchar_t* buffer, DWORD size)>& read);

// The full path of a module (null: the executable), however long.
std::wstring moduleFileName(HMODULE module);

// The folder of the running executable, ending in a backslash.
std::string exePath();

// The calling thread in a single-threaded COM apartment for the owner's
// lifetime, as the shell wants it for opening links. A thread whose apartment
// was already chosen otherwise is left as it is.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

// COM joined the first time something needs it (the shell opening a link, the
// system's picture formats, the wallpaper of each monitor, a screen reader)
// rather than at start, which shows the main window sooner. While an owner
// lives, need() puts the owner's thread in a ComApartment once, kept until the
// owner goes; without one it leaves the thread's apartment to whoever chose it.
class ComOnDemand {
public:
    ComOnDemand();
    ~ComOnDemand();
    ComOnDemand(const ComOnDemand&) = delete;
    ComOnDemand& operator=(const ComOnDemand&) = delete;

    // Before a COM call on the program's thread.
    static void need();
    bool joined() const { return apartment_ != nullptr; }

private:
    std::unique_ptr<ComApartment> apartment_;
    ComOnDemand* previous_;
};

}  // namespace platform
