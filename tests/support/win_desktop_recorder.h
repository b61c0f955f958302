// What the program asks of the desktop and the registry, recorded and never
// done, over the services of a test: the wallpaper handed to the system and
// every registry value written, on a display of bitsPerPixel bits.
#pragma once

#include "platform/services.h"
#include "support/win_test_support.h"

#include <string>
#include <vector>

namespace wintest {

template <class Base>
class DesktopRecorder : public Base {
public:
    using Base::Base;

    int bitsPerPixel = 32;
    // False: every registry write fails as a key that cannot be opened.
    bool registryWorks = true;
    std::vector<std::string> wallpapers;      // paths handed to the system
    std::vector<std::string> registryWrites;  // "HKCU\key|name|value|create|flush" (or HKLM, open, noflush)

    int displayBitsPerPixel() override { return bitsPerPixel; }
    bool setDeskWallpaper(const std::string& path) override {
        wallpapers.push_back(path);
        return true;
    }
    platform::RegResult regWriteString(platform::RegRoot root, const std::string& key, const std::string& name,
                                       const std::string& value, bool create, bool flush) override {
        registryWrites.push_back(std::string(root == platform::RegRoot::CurrentUser ? "HKCU\\" : "HKLM\\") + key +
                                 "|" + name + "|" + value + "|" + (create ? "create" : "open") + "|" +
                                 (flush ? "flush" : "noflush"));
        return registryWorks ? platform::RegResult::Done : platform::RegResult::NotOpened;
    }
    // The user's wallpaper reads as last recorded (otherwise as the system has it).
    bool regReadString(platform::RegRoot root, const std::string& key, const std::string& name,
                       std::string& value) override {
        const std::vector<std::string> recorded = registryWallpapers();
        if (root == platform::RegRoot::CurrentUser && key == "Control Panel\\Desktop" && name == "Wallpaper" &&
            !recorded.empty()) {
            value = recorded.back();
            return true;
        }
        return Base::regReadString(root, key, name, value);
    }

    // The values written as the user's wallpaper ("Wallpaper" of
    // HKCU\Control Panel\Desktop), in order.
    std::vector<std::string> registryWallpapers() const {
        const std::string prefix = "HKCU\\Control Panel\\Desktop|Wallpaper|";
        std::vector<std::string> values;
        for (const std::string& write : registryWrites) {
            if (write.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string rest = write.substr(prefix.size());
            values.push_back(rest.substr(0, rest.find('|')));
        }
        return values;
    }
};

// The watching services with the desktop and the registry recorded.
using DesktopServices = DesktopRecorder<WatchingServices>;

}  // namespace wintest
