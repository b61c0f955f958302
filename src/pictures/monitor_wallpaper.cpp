/*
 * Gives each monitor its own wallpaper through the shell's desktop wallpaper object. open()
 * gathers the attached monitors and their rectangles, and gives up on any failed call or with
 * fewer than two monitors. apply() prepares a bitmap for every monitor whose source exists,
 * commits them all, and only then hands each path to the shell. monitorOf() matches a window's
 * monitor rectangle against the gathered ones.
 */
#include "pictures/monitor_wallpaper.h"

#include "pictures/wallpaper.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pictures {

using platform::services;

std::string monitorBitmapPath(std::size_t monitor) {
    // The number in the name is the index plus one: index 0 gives murvane.bmp, index 1
    // murvane-2.bmp, index 2 murvane-3.bmp.
    return platform::exePath() + (monitor == 0 ? std::string("murvane.bmp") : "murvane-" + std::to_string(monitor + 1) + ".bmp");
}

Orientation orientationOfFile(const std::string& path) {
    std::vector<std::uint8_t> head;
    if (!services().readFileHead(path, kOrientationHeadBytes, head)) return Orientation::Unknown;
    return pictureOrientation(path, head.data(), head.size());
}

std::unique_ptr<MonitorWallpapers> MonitorWallpapers::open() {
    std::unique_ptr<platform::DesktopWallpaper> shell = services().desktopWallpaper();
    if (!shell) return nullptr;
    std::unique_ptr<MonitorWallpapers> wallpapers(new MonitorWallpapers(std::move(shell)));
    platform::DesktopWallpaper& object = *wallpapers->shell_;
    unsigned count = 0;
    // Any failed call drops the whole object, so a caller never sees a partial monitor list.
    if (!object.monitorCount(count)) return nullptr;
    for (unsigned i = 0; i < count; ++i) {
        Monitor monitor{};
        if (!object.monitorId(i, monitor.id)) return nullptr;
        switch (object.monitorRect(monitor.id, monitor.rect)) {
        case platform::MonitorState::Attached:
            wallpapers->monitors_.push_back(monitor);
            break;
        case platform::MonitorState::Detached:
            break;
        case platform::MonitorState::Failed:
            return nullptr;
        }
    }
    if (wallpapers->monitors_.size() < 2) return nullptr;
    return wallpapers;
}

std::vector<Orientation> MonitorWallpapers::orientations() const {
    std::vector<Orientation> result;
    for (const Monitor& m : monitors_) result.push_back(orientationOf(m.rect.right - m.rect.left, m.rect.bottom - m.rect.top));
    return result;
}

int MonitorWallpapers::monitorOf(HWND window) const {
    RECT shown{};
    if (!services().windowMonitorRect(window, shown)) return -1;
    // The same place, or else the one that overlaps it most.
    int best = -1;
    long bestArea = 0;
    for (std::size_t k = 0; k < monitors_.size(); ++k) {
        RECT overlap{};
        if (!IntersectRect(&overlap, &monitors_[k].rect, &shown)) continue;
        const long area = (overlap.right - overlap.left) * (overlap.bottom - overlap.top);
        // An exact match returns at once, even if a larger overlap came before. Otherwise only a
        // strictly larger overlap replaces the best, so on a tie the earlier monitor is kept.
        if (EqualRect(&monitors_[k].rect, &shown)) return static_cast<int>(k);
        if (area > bestArea) {
            best = static_cast<int>(k);
            bestArea = area;
        }
    }
    return best;
}

bool MonitorWallpapers::apply(const std::vector<std::string>& sources) {
    // Sources beyond the monitor count are ignored, and so are monitors beyond the last source.
    const std::size_t n = std::min(sources.size(), monitors_.size());
    std::vector<std::optional<WallpaperBitmap>> bitmaps(n);
    for (std::size_t k = 0; k < n; ++k)
        if (platform::isExistingFile(sources[k])) bitmaps[k].emplace(sources[k], monitorBitmapPath(k));
    bool any = false;
    for (std::size_t k = 0; k < n; ++k) {
        if (!bitmaps[k]) continue;
        bitmaps[k]->commit();
        any = true;
    }
    for (std::size_t k = 0; k < n; ++k)
        if (bitmaps[k] && !shell_->setWallpaper(monitors_[k].id, monitorBitmapPath(k))) return false;
    // Only the first monitor's bitmap path is recorded, and only when at least one bitmap was
    // committed.
    if (any) recordWallpaper(monitorBitmapPath(0));
    return true;
}

bool MonitorWallpapers::applyTo(std::size_t monitor, const std::string& source) {
    std::vector<std::string> sources(monitors_.size());
    // Every other entry is left as an empty string; an index out of range leaves all of them
    // empty.
    if (monitor < sources.size()) sources[monitor] = source;
    return apply(sources);
}

// Builds and drops a full MonitorWallpapers, so each call queries the shell anew.
bool severalMonitors() { return MonitorWallpapers::open() != nullptr; }

}  // namespace pictures
