// A picture for every monitor, through the shell's wallpaper object: each
// monitor gets a bitmap file of its own beside the executable.
#pragma once

#include "pictures/core/monitor_pictures.h"
#include "platform/services.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pictures {

// platform::exePath() + "murvane.bmp" for the first monitor, then "murvane-2.bmp", "murvane-3.bmp", …
std::string monitorBitmapPath(std::size_t monitor);

// The orientation of the picture file at path, from its first bytes; Unknown
// when it cannot be read.
Orientation orientationOfFile(const std::string& path);

// The shell's wallpaper object for one change, with the monitors attached at
// the moment it was opened, in the system's order. Nothing of it is kept
// beyond the change: monitors come and go, and their ids with them.
class MonitorWallpapers {
public:
    struct Monitor {
        std::string id;
        RECT rect;
    };

    // Null where the system has no such object, where one of its calls fails,
    // and where fewer than two monitors are attached: one bitmap then serves.
    static std::unique_ptr<MonitorWallpapers> open();

    const std::vector<Monitor>& monitors() const { return monitors_; }
    std::vector<Orientation> orientations() const;
    // The monitor that shows the window; -1 when it is none of them.
    int monitorOf(HWND window) const;

    // Puts sources[k] (one per monitor) on monitor k. Every bitmap is written
    // before any monitor changes; a source that names no file leaves its
    // monitor as it is. Failures of the bitmaps raise as applyWallpaper()'s do.
    // False when the shell refuses a monitor: the caller then puts one bitmap
    // on all of them, so none is left with a picture of a change half made.
    bool apply(const std::vector<std::string>& sources);
    // The same for one monitor; the others keep their pictures.
    bool applyTo(std::size_t monitor, const std::string& source);

private:
    explicit MonitorWallpapers(std::unique_ptr<platform::DesktopWallpaper> shell) : shell_(std::move(shell)) {}

    std::unique_ptr<platform::DesktopWallpaper> shell_;
    std::vector<Monitor> monitors_;
};

// Whether a picture for every monitor can be had now.
bool severalMonitors();

}  // namespace pictures
