// Putting a picture on the desktop: the picture becomes the one wallpaper
// bitmap beside the executable (a BMP is copied, a JPEG converted), the system
// is told to show it, and its path is recorded as the user's wallpaper.
#pragma once

#include <string>

namespace pictures {

// The folder of the running executable, ending in a backslash.
std::string exePath();

// exePath() + "murvane.bmp".
std::string wallpaperBmpPath();

// Applies the picture at sourcePath. An empty path or one that names no file
// does nothing. Errors carry the message the user sees.
void applyWallpaper(const std::string& sourcePath);

// Converts the JPEG file at source into a bitmap file at target. The bitmap is
// written to a temporary file in target's folder, which replaces target only
// once it is complete: a failure leaves target as it was. A conversion that
// runs for more than half a second shows the wait cursor and keeps the
// windows drawn (ui::BusyWork).
void writeJpegAsBitmap(const std::string& source, const std::string& target, bool quantizeColour);

}  // namespace pictures
