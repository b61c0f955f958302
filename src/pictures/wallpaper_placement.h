// Placing the wallpaper on the screen as "Расположение" says, before each change.
#pragma once

#include "pictures/core/placement.h"

namespace pictures {

// Sets the placement for the change that follows. System touches nothing.
// Otherwise the shell's wallpaper object takes it where the system has one
// (it holds for every monitor); where it has none, or refuses, the values
// WallpaperStyle and TileWallpaper of HKCU\Control Panel\Desktop are written,
// which the system reads at the wallpaper call that follows. A value that
// cannot be written raises "Failed to set data for '<name>'". True when the
// registry values were written (they take effect at the next wallpaper call).
bool applyPlacement(Placement placement);

// The placement chosen anew, for the wallpaper on the desktop now: as
// applyPlacement, and where the registry values had to do, the system is
// given the wallpaper it shows once more, so that it reads them.
void placeShownWallpaper(Placement placement);

}  // namespace pictures
