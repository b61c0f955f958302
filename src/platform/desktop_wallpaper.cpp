// The shell's wallpaper object, IDesktopWallpaper. Its declaration is given
// for Windows 8 and later; the program still starts on Windows 7, where the
// object is simply not there, since it is only ever made at run time.
#ifndef NTDDI_VERSION
#define NTDDI_VERSION 0x06020000  // NTDDI_WIN8
#endif

#include "platform/services.h"

#include "platform/process.h"
#include "platform/text.h"

#include <objbase.h>
#include <shobjidl.h>

#include <memory>
#include <string>

namespace platform {
namespace {

// {C2CF3110-460E-4FC1-B9D0-8A1C0C9CC4BD} and {B92B56A9-8B55-4E14-9A89-0199BBB6F93B},
// as documented; written out so that no import library has to supply them.
constexpr CLSID kDesktopWallpaperClass = {0xc2cf3110, 0x460e, 0x4fc1, {0xb9, 0xd0, 0x8a, 0x1c, 0x0c, 0x9c, 0xc4, 0xbd}};
constexpr IID kDesktopWallpaperInterface = {0xb92b56a9, 0x8b55, 0x4e14, {0x9a, 0x89, 0x01, 0x99, 0xbb, 0xb6, 0xf9, 0x3b}};

struct ReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};
struct FreeTaskMemory {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

class ShellDesktopWallpaper : public DesktopWallpaper {
public:
    explicit ShellDesktopWallpaper(IDesktopWallpaper* object) : object_(object) {}

    bool monitorCount(unsigned& count) override {
        UINT n = 0;
        if (FAILED(object_->GetMonitorDevicePathCount(&n))) return false;
        count = n;
        return true;
    }

    bool monitorId(unsigned index, std::string& id) override {
        wchar_t* path = nullptr;
        const HRESULT result = object_->GetMonitorDevicePathAt(index, &path);
        const std::unique_ptr<wchar_t, FreeTaskMemory> owned(path);
        if (FAILED(result) || !path) return false;
        id = narrow(path);
        return true;
    }

    MonitorState monitorRect(const std::string& id, RECT& rect) override {
        const HRESULT result = object_->GetMonitorRECT(widen(id).c_str(), &rect);
        if (result == S_FALSE) return MonitorState::Detached;
        return result == S_OK ? MonitorState::Attached : MonitorState::Failed;
    }

    bool setWallpaper(const std::string& id, const std::string& file) override {
        return SUCCEEDED(object_->SetWallpaper(widen(id).c_str(), widen(file).c_str()));
    }

    bool setPosition(int position) override {
        return SUCCEEDED(object_->SetPosition(static_cast<DESKTOP_WALLPAPER_POSITION>(position)));
    }

private:
    std::unique_ptr<IDesktopWallpaper, ReleaseInterface> object_;
};

}  // namespace

std::unique_ptr<DesktopWallpaper> RealServices::desktopWallpaper() {
    ComOnDemand::need();
    void* object = nullptr;
    if (FAILED(CoCreateInstance(kDesktopWallpaperClass, nullptr, CLSCTX_ALL, kDesktopWallpaperInterface, &object)) ||
        !object)
        return nullptr;
    return std::make_unique<ShellDesktopWallpaper>(static_cast<IDesktopWallpaper*>(object));
}

}  // namespace platform
