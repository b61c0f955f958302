/*
 * Applies a wallpaper placement through the shell's wallpaper object when that object exists and
 * accepts it, and otherwise through two registry values. When the registry values were used, the
 * wallpaper already on show is set again so that the system reads them.
 */
#include "pictures/wallpaper_placement.h"

#include "platform/services.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace pictures {

using platform::services;

bool applyPlacement(Placement placement) {
    const PlacementInfo& info = placementInfo(placement);
    // System returns before any write, even though info has already been looked up.
    if (placement == Placement::System) return false;
    // A null object, or a setPosition that fails, falls through to the registry. Success returns
    // false, because no later wallpaper call is needed.
    if (std::unique_ptr<platform::DesktopWallpaper> shell = services().desktopWallpaper())
        if (shell->setPosition(info.desktopPosition)) return false;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"WallpaperStyle", info.wallpaperStyle},
                                      {"TileWallpaper", info.tileWallpaper}}) {
        if (services().regWriteString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", name, value, true,
                                      false) != platform::RegResult::Done)
            throw std::runtime_error(std::string("Failed to set data for '") + name + "'");
    }
    return true;
}

void placeShownWallpaper(Placement placement) {
    // A missing or empty recorded path leaves the desktop as it is.
    if (!applyPlacement(placement)) return;
    std::string shown;
    if (services().regReadString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "Wallpaper", shown) &&
        !shown.empty())
        services().setDeskWallpaper(shown);  // a wallpaper the system no longer takes stays as it is
}

}  // namespace pictures
