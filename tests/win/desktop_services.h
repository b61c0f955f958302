// The watching services of the in-process tests with the desktop's wallpaper
// and the registry value "Wallpaper" of "Control Panel\Desktop" recorded,
// never set, on a display of 32 bits.
#pragma once

#include "support/win_test_support.h"

#include <string>
#include <vector>

namespace wintest {

class DesktopServices : public WatchingServices {
public:
    using WatchingServices::WatchingServices;

    bool setDeskWallpaper(const std::string& path) override {
        wallpapers.push_back(path);
        return true;
    }
    platform::RegResult regWriteString(platform::RegRoot root, const std::string& key, const std::string& name,
                                       const std::string& value, bool, bool) override {
        if (root == platform::RegRoot::CurrentUser && key == "Control Panel\\Desktop" && name == "Wallpaper")
            registryWallpapers.push_back(value);
        return platform::RegResult::Done;
    }
    int displayBitsPerPixel() override { return 32; }

    std::vector<std::string> wallpapers;          // handed to the system
    std::vector<std::string> registryWallpapers;  // written as "Wallpaper"
};

}  // namespace wintest
