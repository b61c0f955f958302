// How the wallpaper is placed on the screen ("Расположение"): the choices,
// their stored texts, and the values the shell and the registry take for them.
#pragma once

#include <string>
#include <vector>

namespace pictures {

// System: "Как задано в Windows", nothing is written.
enum class Placement { System, Fill, Fit, Stretch, Center, Tile, Span };

struct PlacementInfo {
    Placement placement;
    const char* caption;         // the item of the menu "Расположение"
    const char* text;            // style= in [Library]; empty for System, which is not stored
    int desktopPosition;         // IDesktopWallpaper's DWPOS_*; -1 for System
    const char* wallpaperStyle;  // HKCU\Control Panel\Desktop WallpaperStyle
    const char* tileWallpaper;   // and TileWallpaper
};

// Every choice, in the menu's order.
const std::vector<PlacementInfo>& placements();
const PlacementInfo& placementInfo(Placement placement);

// The stored text's choice, letter case of A-Z ignored; System for an empty
// text and for one that names none.
Placement placementOfText(const std::string& text);

}  // namespace pictures
