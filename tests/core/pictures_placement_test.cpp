// "Расположение": the stored texts and the values the shell and the registry take.
#include "pictures/core/placement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pictures::Placement;

// For each placement, the stored text, the shell's position value and the two registry strings are
// checked. Each stored text must also read back as the same placement.
TEST(Placement, ValuesAreTheSystemsOwn) {
    // IDesktopWallpaper's DESKTOP_WALLPAPER_POSITION, and WallpaperStyle /
    // TileWallpaper of HKCU\Control Panel\Desktop, as Windows documents them.
    struct Case {
        Placement placement;
        const char* text;
        // Position value given to the shell for this placement.
        int position;
        // WallpaperStyle registry string.
        const char* style;
        // TileWallpaper registry string; only Tile sets it to "1".
        const char* tile;
    };
    const Case cases[] = {
        {Placement::Center, "center", 0, "0", "0"}, {Placement::Tile, "tile", 1, "0", "1"},
        {Placement::Stretch, "stretch", 2, "2", "0"}, {Placement::Fit, "fit", 3, "6", "0"},
        {Placement::Fill, "fill", 4, "10", "0"}, {Placement::Span, "span", 5, "22", "0"},
    };
    for (const Case& c : cases) {
        const pictures::PlacementInfo& info = pictures::placementInfo(c.placement);
        EXPECT_STREQ(info.text, c.text);
        EXPECT_EQ(info.desktopPosition, c.position) << c.text;
        EXPECT_STREQ(info.wallpaperStyle, c.style) << c.text;
        EXPECT_STREQ(info.tileWallpaper, c.tile) << c.text;
        EXPECT_EQ(pictures::placementOfText(c.text), c.placement);
    }
    // System has no shell position, shown by -1, and is left as Windows has it.
    EXPECT_EQ(pictures::placementInfo(Placement::System).desktopPosition, -1);
    // Seven entries: the six above plus System. The first one is captioned to defer to Windows.
    EXPECT_EQ(pictures::placements().size(), 7u);
    EXPECT_STREQ(pictures::placements().front().caption, "Как задано в Windows");
}

// Stored texts are read whatever their case. Anything else means System: empty, digits, near
// misses, a trailing space or a translated word.
TEST(Placement, StoredTextsReadWhateverTheirCaseAndOthersMeanTheSystems) {
    EXPECT_EQ(pictures::placementOfText("FILL"), Placement::Fill);
    EXPECT_EQ(pictures::placementOfText("Span"), Placement::Span);
    for (const char* text : {"", "0", "fil", "fill ", "centre", "stretched", "заполнение"})
        EXPECT_EQ(pictures::placementOfText(text), Placement::System) << text;
}

}  // namespace
