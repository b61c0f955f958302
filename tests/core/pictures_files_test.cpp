// The picture browser's own rules: the picture mask, the reader chosen by
// extension, and the texts of the preview.
#include "help/core/about.h"
#include "pictures/core/picture_files.h"

#include "ui/core/file_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(PictureFiles, MaskIsSearchedPatternByPatternInOrder) {
    // The program's own four, then those of the formats the system decodes.
    EXPECT_EQ(ui::maskPatterns(pictures::kPictureMask),
              (Strings{"*.jpg", "*.jpe", "*.jpeg", "*.bmp", "*.png", "*.gif", "*.tif", "*.tiff", "*.webp", "*.heic",
                       "*.jxr"}));
    EXPECT_EQ(pictures::kPatternsListingTwins, 4u);
}

TEST(PictureFiles, ExtensionsAreComparedInAsciiLowerCase) {
    EXPECT_EQ(pictures::lowerAscii("PHOTO.BMP Ä"), "photo.bmp Ä");
}

TEST(PictureFiles, PreviewAndWallpaperChooseTheirReaderByExtension) {
    struct Case {
        const char* name;
        pictures::PictureKind preview;
        bool wallpaperCopies;
    };
    using K = pictures::PictureKind;
    const Case cases[] = {
        {"a.bmp", K::Bitmap, true},   {"PHOTO.BMP", K::Bitmap, true}, {"a.Jpg", K::Jpeg, false},
        {"a.JPEG", K::Jpeg, false},   {"a.jpe", K::Unknown, false},   {"a.gif", K::System, false},
        {"noext", K::Unknown, false}, {"a.bmpx", K::Unknown, false},  {"a.PNG", K::System, false},
        {"a.tif", K::System, false},  {"a.Tiff", K::System, false},   {"a.webp", K::System, false},
        {"a.heic", K::System, false}, {"a.jxr", K::System, false},    {"a.pngx", K::Unknown, false},
        {"a.ico", K::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictures::previewKind(c.name), c.preview);
        EXPECT_EQ(pictures::wallpaperCopiesFile(c.name), c.wallpaperCopies);
    }
    EXPECT_EQ(pictures::unknownExtensionMessage("C:\\p\\Old.JPE"), "Unknown picture file extension (.JPE)");
    EXPECT_EQ(pictures::unknownExtensionMessage("C:\\p.d\\noext"), "Unknown picture file extension (.)");
}

TEST(PictureFiles, PreviewTexts) {
    EXPECT_EQ(pictures::previewCaption(help::kApplicationTitle, "PHOTO.JPG"), "Murvane  ver 1.1  -  PHOTO.JPG");
    // The letter between Ш and В is the Cyrillic х (U+0445), the one between the numbers a Latin x.
    EXPECT_EQ(pictures::dimensionsPanelText(1920, 1080),
              " \u0420\u0430\u0437\u043c\u0435\u0440 (\u0428 \u0445 \u0412):  1920 x 1080");
    EXPECT_EQ(pictures::sizePanelText(1500, ","), " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  1,5");
    EXPECT_EQ(pictures::sizePanelText(1000, "."), " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  1");
    EXPECT_EQ(pictures::sizePanelText(std::nullopt, "."), " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  ???");
}

}  // namespace
