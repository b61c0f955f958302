// Putting a picture on the desktop: the picture becomes the one wallpaper
// bitmap beside the executable (a BMP is copied, any other picture converted), the system
// is told to show it, and its path is recorded as the user's wallpaper.
#pragma once

#include "platform/replacing_file.h"

#include <string>

namespace pictures {

// platform::exePath() + "murvane.bmp".
std::string wallpaperBmpPath();

// Applies the picture at sourcePath. An empty path or one that names no file
// does nothing. Errors carry the message the user sees.
void applyWallpaper(const std::string& sourcePath);

// Records bitmap as the user's wallpaper in the registry, for the next logon.
void recordWallpaper(const std::string& bitmap);

// One wallpaper bitmap as it is made: the picture at source (an existing file)
// is written beside target first: a ".bmp" copied, a format the system
// decodes converted through it, anything else converted as JPEG. commit()
// moves it over target. Dropped uncommitted, it leaves target as it was. A
// conversion that fails raises with the user's message here, a target that
// cannot be replaced raises in commit(); a failed copy raises nothing and
// leaves target as it was.
class WallpaperBitmap {
public:
    WallpaperBitmap(const std::string& source, const std::string& target);

    void commit();

private:
    platform::ReplacingFile file_;
    bool converted_ = false;
};

// Converts the JPEG file at source into a bitmap file at target. The bitmap is
// written to a temporary file in target's folder, which replaces target only
// once it is complete: a failure leaves target as it was. A conversion that
// runs for more than half a second shows the wait cursor and keeps the
// windows drawn (ui::BusyWork).
void writeJpegAsBitmap(const std::string& source, const std::string& target, bool quantizeColour);

}  // namespace pictures
