// A stand-in for the shell's wallpaper object (IDesktopWallpaper), for the
// end-to-end tests under Wine, which has none: an in-process COM server that
// the tests register in a Wine prefix of their own.
//
// Its monitors come from "monitors.txt" beside the program that loads it,
// read again at every GetMonitorDevicePathCount, one monitor a line:
//   <device path> <left> <top> <right> <bottom> [detached] [refuse]
// "detached": GetMonitorRECT answers S_FALSE; "refuse": SetWallpaper fails.
// Every call is appended to "wallpaper-calls.txt" beside the program, one a
// line, the texts in UTF-8.
#ifndef NTDDI_VERSION
#define NTDDI_VERSION 0x06020000  // NTDDI_WIN8
#endif

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr CLSID kClass = {0xc2cf3110, 0x460e, 0x4fc1, {0xb9, 0xd0, 0x8a, 0x1c, 0x0c, 0x9c, 0xc4, 0xbd}};
constexpr IID kInterface = {0xb92b56a9, 0x8b55, 0x4e14, {0x9a, 0x89, 0x01, 0x99, 0xbb, 0xb6, 0xf9, 0x3b}};

std::atomic<long> objects{0};

// A null text becomes "(null)", so a call made with a null string still shows in the log. The
// first call measures the text including its terminator, so L"ab" gives n = 3 and a string of 2; a
// failed conversion gives n = 0 and an empty string.
std::string utf8(const wchar_t* text) {
    if (!text) return "(null)";
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    return out;
}

// Works like utf8 in the other direction: the measured length counts the terminator, which the
// string's size leaves out.
std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], n);
    return out;
}

// Beside the program that loaded us.
std::wstring besideProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH * 4];
    // With no module handle this is the path of the process's program, not of this library, so
    // both files sit beside the test program.
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring folder(path, n);
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the folder empties
    // and the bare name is used.
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

void log(const std::string& line) {
    // The file is opened and closed for each line. FILE_APPEND_DATA puts every write at the end,
    // and the read sharing lets a test read the log while calls go on. If the open fails, the line
    // is dropped without an error.
    HANDLE file = CreateFileW(besideProgram(L"wallpaper-calls.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readScript() {
    // Write sharing lets a test rewrite the script between calls. A missing file reads as empty
    // text, which means no monitors.
    HANDLE file = CreateFileW(besideProgram(L"monitors.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return text;
}

struct Monitor {
    std::string path;
    RECT rect{};
    bool detached = false;
    bool refuse = false;
};

// For example, "DISPLAY1 0 0 1920 1080 refuse" gives one monitor that refuses wallpapers. A line
// missing any of the five fields is skipped. Unknown flags are ignored, and duplicate paths are
// all kept, though find only ever returns the first.
std::vector<Monitor> readMonitors() {
    std::vector<Monitor> monitors;
    std::istringstream in(readScript());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Monitor m;
        if (!(fields >> m.path >> m.rect.left >> m.rect.top >> m.rect.right >> m.rect.bottom)) continue;
        std::string flag;
        while (fields >> flag) {
            if (flag == "detached") m.detached = true;
            if (flag == "refuse") m.refuse = true;
        }
        monitors.push_back(m);
    }
    return monitors;
}

// Serves the wallpaper calls from the monitors of the latest GetMonitorDevicePathCount and logs
// each call. Creation and destruction are logged too, and destruction happens when the last
// reference is released.
class FakeDesktopWallpaper : public IDesktopWallpaper {
public:
    FakeDesktopWallpaper() {
        ++objects;
        log("create");
    }
    virtual ~FakeDesktopWallpaper() {
        --objects;
        log("release");
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kInterface)) {
            *out = static_cast<IDesktopWallpaper*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE SetWallpaper(LPCWSTR monitorID, LPCWSTR wallpaper) override {
        // monitors_ is filled only by GetMonitorDevicePathCount. Before that call, every id is
        // unknown, and this returns E_FAIL with "-> refused" logged.
        const Monitor* m = find(monitorID);
        const bool ok = m && !m->refuse;
        log("SetWallpaper " + utf8(monitorID) + " " + utf8(wallpaper) + (ok ? "" : " -> refused"));
        return ok ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetWallpaper(LPCWSTR, LPWSTR*) override { return unexpected("GetWallpaper"); }
    HRESULT STDMETHODCALLTYPE GetMonitorDevicePathAt(UINT index, LPWSTR* monitorID) override {
        // The call is logged before its arguments are checked, so rejected calls still appear in
        // the log.
        log("GetMonitorDevicePathAt " + std::to_string(index));
        // The index is checked against the list from the latest count call, not against the file
        // as it is now.
        if (!monitorID || index >= monitors_.size()) return E_INVALIDARG;
        const std::wstring path = wide(monitors_[index].path);
        // Allocated with CoTaskMemAlloc, so the caller is the one to free it with CoTaskMemFree.
        auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
        if (!copy) return E_OUTOFMEMORY;
        lstrcpyW(copy, path.c_str());
        *monitorID = copy;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMonitorDevicePathCount(UINT* count) override {
        // The file is read again on each count call, so a test can change the monitors between
        // enumerations. This replaces the vector that pointers from find point into.
        monitors_ = readMonitors();
        log("GetMonitorDevicePathCount " + std::to_string(monitors_.size()));
        if (!count) return E_POINTER;
        *count = static_cast<UINT>(monitors_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMonitorRECT(LPCWSTR monitorID, RECT* displayRect) override {
        log("GetMonitorRECT " + utf8(monitorID));
        const Monitor* m = find(monitorID);
        if (!m || !displayRect) return E_INVALIDARG;
        // A detached monitor gets an all-zero rectangle with S_FALSE, not its scripted one.
        if (m->detached) {
            *displayRect = RECT{};
            return S_FALSE;
        }
        *displayRect = m->rect;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBackgroundColor(COLORREF) override { return unexpected("SetBackgroundColor"); }
    HRESULT STDMETHODCALLTYPE GetBackgroundColor(COLORREF*) override { return unexpected("GetBackgroundColor"); }
    HRESULT STDMETHODCALLTYPE SetPosition(DESKTOP_WALLPAPER_POSITION position) override {
        // The position is logged as its enum's integer value.
        log("SetPosition " + std::to_string(static_cast<int>(position)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPosition(DESKTOP_WALLPAPER_POSITION*) override { return unexpected("GetPosition"); }
    HRESULT STDMETHODCALLTYPE SetSlideshow(IShellItemArray*) override { return unexpected("SetSlideshow"); }
    HRESULT STDMETHODCALLTYPE GetSlideshow(IShellItemArray**) override { return unexpected("GetSlideshow"); }
    HRESULT STDMETHODCALLTYPE SetSlideshowOptions(DESKTOP_SLIDESHOW_OPTIONS, UINT) override {
        return unexpected("SetSlideshowOptions");
    }
    HRESULT STDMETHODCALLTYPE GetSlideshowOptions(DESKTOP_SLIDESHOW_OPTIONS*, UINT*) override {
        return unexpected("GetSlideshowOptions");
    }
    HRESULT STDMETHODCALLTYPE AdvanceSlideshow(LPCWSTR, DESKTOP_SLIDESHOW_DIRECTION) override {
        return unexpected("AdvanceSlideshow");
    }
    HRESULT STDMETHODCALLTYPE GetStatus(DESKTOP_SLIDESHOW_STATE*) override { return unexpected("GetStatus"); }
    HRESULT STDMETHODCALLTYPE Enable(BOOL) override { return unexpected("Enable"); }

private:
    // A call the program has no business making: logged, so a test sees it.
    static HRESULT unexpected(const char* name) {
        log(std::string("unexpected ") + name);
        return E_NOTIMPL;
    }
    // Compares in UTF-8, byte for byte, against the scripted paths, so the match is
    // case-sensitive.
    const Monitor* find(LPCWSTR id) const {
        const std::string path = utf8(id);
        for (const Monitor& m : monitors_)
            if (m.path == path) return &m;
        return nullptr;
    }

    // Starts at 1, the creator's reference, which CreateInstance gives up once QueryInterface has
    // added its own.
    std::atomic<ULONG> refs_{1};
    std::vector<Monitor> monitors_;
};

class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object and is never deleted, so its counts are fixed values. Its
    // QueryInterface adds no reference either.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Aggregation is refused. When QueryInterface fails, the Release below takes the count to 0,
    // so the object is deleted and "create" then "release" are both logged.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new FakeDesktopWallpaper;
        const HRESULT result = object->QueryInterface(riid, out);
        object->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

}  // namespace

// Only kClass is served. Any interface the factory does not support gets E_NOINTERFACE.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
    if (!IsEqualCLSID(clsid, kClass)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, out);
}

// Only live wallpaper objects count here; the static factory never blocks unloading.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return objects == 0 ? S_OK : S_FALSE; }
