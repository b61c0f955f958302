#include "pictures/wallpaper_placement.h"

#include "platform/services.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace pictures {

using platform::services;

void applyPlacement(Placement placement) {
    const PlacementInfo& info = placementInfo(placement);
    if (placement == Placement::System) return;
    if (std::unique_ptr<platform::DesktopWallpaper> shell = services().desktopWallpaper())
        if (shell->setPosition(info.desktopPosition)) return;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"WallpaperStyle", info.wallpaperStyle},
                                      {"TileWallpaper", info.tileWallpaper}}) {
        if (services().regWriteString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", name, value, true,
                                      false) != platform::RegResult::Done)
            throw std::runtime_error(std::string("Failed to set data for '") + name + "'");
    }
}

}  // namespace pictures
