/*
 * Tests the rules behind the picture browser's lists, paths and texts, each as a table of plain
 * inputs and expected outputs. They cover how a mask splits into patterns and which attribute bits
 * admit an entry to the file or folder list. They also cover how paths are joined, split and given
 * an extension, and which reader a name gets. The rest checks the texts of error messages, folder
 * lines, drive lines and status panels.
 */
#include "pictures/core/browser_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pictures::FolderLine;
using pictures::FolderLineKind;
using Strings = std::vector<std::string>;

// Patterns keep their order in the mask; empty pieces before, between or after semicolons are
// dropped.
TEST(BrowserRules, MaskIsSearchedPatternByPatternInOrder) {
    EXPECT_EQ(pictures::maskPatterns(pictures::kPictureMask), (Strings{"*.jpg", "*.jpe", "*.jpeg", "*.bmp"}));
    EXPECT_EQ(pictures::maskPatterns(";*.a;;*.b;"), (Strings{"*.a", "*.b"}));
    EXPECT_EQ(pictures::maskPatterns(""), Strings{});
}

// With no file-type argument, read-only and archive entries stay in. A hidden, system, folder or
// volume-label bit keeps an entry out, even together with read-only.
TEST(BrowserRules, FileListTakesPlainAndReadOnlyFilesOnly) {
    struct Case {
        std::uint32_t attributes;
        bool listed;
    };
    const Case cases[] = {
        {0x00, true},   // no attributes at all
        {0x80, true},   // FILE_ATTRIBUTE_NORMAL
        {0x20, true},   // archive
        {0x01, true},   // read-only
        {0x21, true},   // read-only and archive
        {0x02, false},  // hidden
        {0x04, false},  // system
        {0x03, false},  // hidden and read-only
        {0x10, false},  // a folder named like a picture
        {0x11, false},
        {0x08, false},  // volume label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(pictures::listedInFileList(c.attributes), c.listed);
    }
    // Other file types admit what they name.
    EXPECT_FALSE(pictures::listedInFileList(0x01, pictures::ftNormal));
    // With a type mask given, the mask's bits decide: ftReadOnly with ftHidden admits a hidden
    // read-only file, ftArchive alone refuses a file with no bits, and ftNormal refuses a
    // read-only one.
    EXPECT_TRUE(pictures::listedInFileList(0x03, pictures::ftReadOnly | pictures::ftHidden));
    EXPECT_TRUE(pictures::listedInFileList(0x20, pictures::ftArchive));
    EXPECT_FALSE(pictures::listedInFileList(0x00, pictures::ftArchive));
    EXPECT_TRUE(pictures::listedInFileList(0x10, pictures::ftDirectory));
}

// A folder line needs the folder bit and neither hidden nor system.
TEST(BrowserRules, FolderListTakesVisibleSubfoldersOnly) {
    EXPECT_TRUE(pictures::listedInFolderList("Pics", 0x10));
    EXPECT_TRUE(pictures::listedInFolderList("Pics", 0x11));  // read-only folders are shown
    EXPECT_FALSE(pictures::listedInFolderList("Pics", 0x12));
    EXPECT_FALSE(pictures::listedInFolderList("Pics", 0x14));
    EXPECT_FALSE(pictures::listedInFolderList("a.jpg", 0x20));  // a file
    // The entries for this folder and its parent are never listed.
    EXPECT_FALSE(pictures::listedInFolderList(".", 0x10));
    EXPECT_FALSE(pictures::listedInFolderList("..", 0x10));
}

// joinPath adds a backslash only when the folder lacks one. An empty name gives an empty path, not
// the folder.
TEST(BrowserRules, PathsAreJoinedAndTakenApart) {
    EXPECT_EQ(pictures::joinPath("C:\\Pics", "a.jpg"), "C:\\Pics\\a.jpg");
    EXPECT_EQ(pictures::joinPath("C:\\", "a.jpg"), "C:\\a.jpg");  // a root keeps its one backslash
    EXPECT_EQ(pictures::joinPath("C:\\Pics", ""), "");
    EXPECT_EQ(pictures::fileNamePart("C:\\Pics\\photo.JPG"), "photo.JPG");
    EXPECT_EQ(pictures::fileNamePart("C:photo.jpg"), "photo.jpg");
    EXPECT_EQ(pictures::fileNamePart("photo.jpg"), "photo.jpg");
    // exeFolder keeps the trailing backslash or drive colon, so a name can be appended directly.
    EXPECT_EQ(pictures::exeFolder("C:\\Program Files\\Murvane\\murvane.exe"), "C:\\Program Files\\Murvane\\");
    EXPECT_EQ(pictures::exeFolder("C:murvane.exe"), "C:");
    EXPECT_EQ(pictures::exeFolder("murvane.exe"), "");
}

// The extension runs from the last dot of the last path part, in its own case. A dot in a folder
// name does not count, and a trailing dot gives just ".".
TEST(BrowserRules, ExtensionIsTakenFromTheLastDotOfTheName) {
    struct Case {
        const char* path;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\a\\photo.jpg", ".jpg"},   {"C:\\a\\PHOTO.JPEG", ".JPEG"}, {"C:\\a\\x.tar.bmp", ".bmp"},
        {"C:\\a.b\\noext", ""},         {"C:\\a\\trailing.", "."},      {"C:\\a\\.bmp", ".bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pictures::fileExtension(c.path), c.extension);
    }
    // Only ASCII letters are folded; Ä is left as written.
    EXPECT_EQ(pictures::lowerAscii("PHOTO.BMP Ä"), "photo.bmp Ä");
}

// Extensions are compared without regard to case and must match whole, so .bmpx is unknown. .jpe,
// though in the picture mask, has no preview reader. Here only bitmap names make the wallpaper
// copy the file.
TEST(BrowserRules, PreviewAndWallpaperChooseTheirReaderByExtension) {
    struct Case {
        const char* name;
        pictures::PictureKind preview;
        bool wallpaperCopies;
    };
    using K = pictures::PictureKind;
    const Case cases[] = {
        {"a.bmp", K::Bitmap, true},   {"PHOTO.BMP", K::Bitmap, true}, {"a.Jpg", K::Jpeg, false},
        {"a.JPEG", K::Jpeg, false},   {"a.jpe", K::Unknown, false},   {"a.gif", K::Unknown, false},
        {"noext", K::Unknown, false}, {"a.bmpx", K::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictures::previewKind(c.name), c.preview);
        EXPECT_EQ(pictures::wallpaperCopiesFile(c.name), c.wallpaperCopies);
    }
    // The extension is quoted as written; a name without one shows a lone dot.
    EXPECT_EQ(pictures::unknownExtensionMessage("C:\\p\\Old.JPE"), "Unknown picture file extension (.JPE)");
    EXPECT_EQ(pictures::unknownExtensionMessage("C:\\p.d\\noext"), "Unknown picture file extension (.)");
}

// Codes 2 to 5 have their own wording, and any other code falls back to "I/O error" and its
// number.
TEST(BrowserRules, FolderErrorsAreNamedBySystemCode) {
    EXPECT_EQ(pictures::folderErrorMessage(2), "File not found");
    EXPECT_EQ(pictures::folderErrorMessage(3), "Invalid filename");
    EXPECT_EQ(pictures::folderErrorMessage(4), "Too many open files");
    EXPECT_EQ(pictures::folderErrorMessage(5), "File access denied");
    EXPECT_EQ(pictures::folderErrorMessage(21), "I/O error 21");
    EXPECT_EQ(pictures::folderErrorMessage(123), "I/O error 123");
}

// The typed text becomes a root step, when it has one, and then one step per name. Forward slashes
// count as backslashes, and doubled or trailing separators add no step.
TEST(BrowserRules, FolderTextIsEnteredStepByStep) {
    struct Case {
        const char* text;
        Strings steps;
    };
    const char* current = "C:\\Users\\me";
    const Case cases[] = {
        {"D:\\Pics\\2024", {"D:\\", "Pics", "2024"}},
        {"d:\\Pics\\", {"d:\\", "Pics"}},
        {"D:\\", {"D:\\"}},
        {"D:", {"D:"}},                    // that drive's own current folder
        {"D:Pics", {"D:", "Pics"}},        // relative to it
        {"\\Pics\\new", {"C:\\", "Pics", "new"}},  // on the current drive
        {"Pics\\new", {"Pics", "new"}},    // from the current directory
        {"..\\other", {"..", "other"}},
        {"C:/Pics//x/", {"C:\\", "Pics", "x"}},
        {"\\\\server\\share\\pics", {"\\\\server\\share\\", "pics"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pictures::folderSteps(c.text, current), c.steps);
    }
    // A text rooted at a backslash takes its root from the current folder, here a UNC share.
    EXPECT_EQ(pictures::folderSteps("\\x", "\\\\srv\\sh\\a"), (Strings{"\\\\srv\\sh\\", "x"}));
}

// Each part of the path gives a line with name, full path and depth. The parts above are Open and
// the folder itself Current, and each given sub-folder sits one level deeper as Closed, in the
// order given.
TEST(BrowserRules, FolderListShowsRootPathCurrentAndSubfolders) {
    using K = FolderLineKind;
    EXPECT_EQ(pictures::folderLines("C:\\Users\\me", {"Docs", "pics"}),
              (std::vector<FolderLine>{{"C:\\", "C:\\", 0, K::Open},
                                       {"Users", "C:\\Users", 1, K::Open},
                                       {"me", "C:\\Users\\me", 2, K::Current},
                                       {"Docs", "C:\\Users\\me\\Docs", 3, K::Closed},
                                       {"pics", "C:\\Users\\me\\pics", 3, K::Closed}}));
    EXPECT_EQ(pictures::folderLines("D:\\", {"a"}),
              (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Current}, {"a", "D:\\a", 1, K::Closed}}));
    // A UNC root is one line, named without the trailing backslash its path keeps.
    EXPECT_EQ(pictures::folderLines("\\\\srv\\share\\x", {}),
              (std::vector<FolderLine>{{"\\\\srv\\share", "\\\\srv\\share\\", 0, K::Open},
                                       {"x", "\\\\srv\\share\\x", 1, K::Current}}));
    EXPECT_TRUE(pictures::folderLines("relative", {}).empty());
    // Texts not written as the system writes a folder: a bare drive, a drive
    // without its backslash, doubled separators after a UNC server.
    EXPECT_EQ(pictures::folderLines("D:", {}), (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Current}}));
    EXPECT_EQ(pictures::folderLines("D:Pics", {}),
              (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Open}, {"Pics", "D:\\Pics", 1, K::Current}}));
    EXPECT_EQ(pictures::folderLines("\\\\srv\\\\\\share\\x", {}),
              (std::vector<FolderLine>{{"\\\\srv\\share", "\\\\srv\\share\\", 0, K::Open},
                                       {"x", "\\\\srv\\share\\x", 1, K::Current}}));
}

// Fixed, CD-ROM and RAM drives show the lower-case letter and the label in brackets, even an empty
// one. Removable drives show no label, and network drives show their remote path when known. Type
// codes 2 to 6 map to kinds, others to Unknown.
TEST(BrowserRules, DriveLinesNameLetterAndLabelOrNetworkPath) {
    using D = pictures::DriveKind;
    EXPECT_EQ(pictures::driveLineText('C', D::Fixed, "system", ""), "c: [system]");
    EXPECT_EQ(pictures::driveLineText('E', D::CdRom, "", ""), "e: []");
    EXPECT_EQ(pictures::driveLineText('R', D::RamDisk, "ram", ""), "r: [ram]");
    EXPECT_EQ(pictures::driveLineText('A', D::Removable, "ignored", ""), "a:");
    EXPECT_EQ(pictures::driveLineText('N', D::Network, "", "\\\\server\\pics"), "n: \\\\server\\pics");
    EXPECT_EQ(pictures::driveLineText('N', D::Network, "", ""), "n:");
    EXPECT_EQ(pictures::driveKindFromType(2), D::Removable);
    EXPECT_EQ(pictures::driveKindFromType(3), D::Fixed);
    EXPECT_EQ(pictures::driveKindFromType(4), D::Network);
    EXPECT_EQ(pictures::driveKindFromType(5), D::CdRom);
    EXPECT_EQ(pictures::driveKindFromType(6), D::RamDisk);
    EXPECT_EQ(pictures::driveKindFromType(1), D::Unknown);
}

// The size panel divides bytes by a thousand with the given separator: 1500 shows 1,5 and 1000
// just 1. An unknown size shows question marks.
TEST(BrowserRules, PreviewTexts) {
    EXPECT_EQ(pictures::previewCaption("PHOTO.JPG"), "Murvane  ver 1.1  -  PHOTO.JPG");
    // The letter between Ш and В is the Cyrillic х (U+0445), the one between the numbers a Latin x.
    EXPECT_EQ(pictures::dimensionsPanelText(1920, 1080),
              " \u0420\u0430\u0437\u043c\u0435\u0440 (\u0428 \u0445 \u0412):  1920 x 1080");
    EXPECT_EQ(pictures::sizePanelText(1500, ","), " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  1,5");
    EXPECT_EQ(pictures::sizePanelText(1000, "."), " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  1");
    EXPECT_EQ(pictures::sizePanelText(std::nullopt, "."), " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  ???");
}

}  // namespace
