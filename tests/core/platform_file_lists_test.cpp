/*
 * Tests for the pure helpers behind the file and folder lists. They cover splitting a mask into
 * patterns, which attributes each list admits, building and taking apart paths, turning typed
 * folder text into steps, the folder list's lines and the drive lines. Each test runs one free
 * function over a table of inputs and expected results. No state is shared, so the tests can run
 * in any order.
 */
#include "platform/core/file_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using files::FolderLine;
using files::FolderLineKind;
using Strings = std::vector<std::string>;

TEST(FileLists, MaskIsSearchedPatternByPatternInOrder) {
    // Empty patterns, whether leading, doubled or trailing, are dropped and the rest keep their
    // order. A mask with no pattern at all gives an empty list.
    EXPECT_EQ(files::maskPatterns(";*.a;;*.b;"), (Strings{"*.a", "*.b"}));
    EXPECT_EQ(files::maskPatterns(""), Strings{});
}

TEST(FileLists, FileListTakesPlainAndReadOnlyFilesOnly) {
    struct Case {
        std::uint32_t attributes;
        bool listed;
    };
    // With no file type given, a file is listed if it has no attribute or only normal, archive or
    // read-only. Any hidden, system, directory or volume-label bit keeps it out, even with
    // read-only also set, as 0x03 shows.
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
        EXPECT_EQ(files::listedInFileList(c.attributes), c.listed);
    }
    // Other file types admit what they name.
    EXPECT_FALSE(files::listedInFileList(0x01, files::ftNormal));
    EXPECT_TRUE(files::listedInFileList(0x03, files::ftReadOnly | files::ftHidden));
    EXPECT_TRUE(files::listedInFileList(0x20, files::ftArchive));
    EXPECT_FALSE(files::listedInFileList(0x00, files::ftArchive));
    EXPECT_TRUE(files::listedInFileList(0x10, files::ftDirectory));
}

TEST(FileLists, FolderListTakesVisibleSubfoldersOnly) {
    // A folder line needs the directory bit and neither hidden (0x02) nor system (0x04). The "."
    // and ".." entries never appear, even though they carry the directory bit.
    EXPECT_TRUE(files::listedInFolderList("Pics", 0x10));
    EXPECT_TRUE(files::listedInFolderList("Pics", 0x11));  // read-only folders are shown
    EXPECT_FALSE(files::listedInFolderList("Pics", 0x12));
    EXPECT_FALSE(files::listedInFolderList("Pics", 0x14));
    EXPECT_FALSE(files::listedInFolderList("a.jpg", 0x20));  // a file
    EXPECT_FALSE(files::listedInFolderList(".", 0x10));
    EXPECT_FALSE(files::listedInFolderList("..", 0x10));
}

TEST(FileLists, PathsAreJoinedAndTakenApart) {
    EXPECT_EQ(files::joinPath("C:\\Pics", "a.jpg"), "C:\\Pics\\a.jpg");
    EXPECT_EQ(files::joinPath("C:\\", "a.jpg"), "C:\\a.jpg");  // a root keeps its one backslash
    // An empty name gives an empty path rather than the folder with a trailing backslash.
    EXPECT_EQ(files::joinPath("C:\\Pics", ""), "");
    EXPECT_EQ(files::extendedLengthPath("C:\\Pics\\*.jpg"), "\\\\?\\C:\\Pics\\*.jpg");
    EXPECT_EQ(files::extendedLengthPath("\\\\srv\\share\\*.jpg"), "\\\\?\\UNC\\srv\\share\\*.jpg");
    // Relative, drive-relative, already-prefixed, device and rooted-without-drive paths are all
    // returned as they are.
    for (const char* unchanged : {"*.jpg", "C:*.jpg", "\\\\?\\C:\\a", "\\\\.\\pipe\\x", "\\a"})
        EXPECT_EQ(files::extendedLengthPath(unchanged), unchanged);
    EXPECT_EQ(files::fileNamePart("C:\\Pics\\photo.JPG"), "photo.JPG");
    // The name starts after the last backslash or, when there is none, after the drive colon.
    EXPECT_EQ(files::fileNamePart("C:photo.jpg"), "photo.jpg");
    EXPECT_EQ(files::fileNamePart("photo.jpg"), "photo.jpg");
    // The folder keeps its trailing separator, so a file name can be appended to it directly. With
    // no separator the result is empty.
    EXPECT_EQ(files::exeFolder("C:\\Program Files\\Murvane\\murvane.exe"), "C:\\Program Files\\Murvane\\");
    EXPECT_EQ(files::exeFolder("C:murvane.exe"), "C:");
    EXPECT_EQ(files::exeFolder("murvane.exe"), "");
}

TEST(FileLists, ExtensionIsTakenFromTheLastDotOfTheName) {
    struct Case {
        const char* path;
        const char* extension;
    };
    // Only the name part is searched, so a dot in a folder name gives no extension. A trailing dot
    // gives ".", and a name that starts with a dot is all extension.
    const Case cases[] = {
        {"C:\\a\\photo.jpg", ".jpg"},   {"C:\\a\\PHOTO.JPEG", ".JPEG"}, {"C:\\a\\x.tar.bmp", ".bmp"},
        {"C:\\a.b\\noext", ""},         {"C:\\a\\trailing.", "."},      {"C:\\a\\.bmp", ".bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files::fileExtension(c.path), c.extension);
    }
}

TEST(FileLists, FolderErrorsAreNamedBySystemCode) {
    // Codes 2 to 5 have their own texts. Any other code reads "I/O error" followed by the number,
    // as 21 and 123 show.
    EXPECT_EQ(files::folderErrorMessage(2), "File not found");
    EXPECT_EQ(files::folderErrorMessage(3), "Invalid filename");
    EXPECT_EQ(files::folderErrorMessage(4), "Too many open files");
    EXPECT_EQ(files::folderErrorMessage(5), "File access denied");
    EXPECT_EQ(files::folderErrorMessage(21), "I/O error 21");
    EXPECT_EQ(files::folderErrorMessage(123), "I/O error 123");
}

TEST(FileLists, FolderTextIsEnteredStepByStep) {
    struct Case {
        const char* text;
        Strings steps;
    };
    const char* current = "C:\\Users\\me";
    // Each typed text becomes the sequence of folder changes that reaches it. Forward slashes
    // count as backslashes, doubled separators collapse and a trailing one is dropped. A text
    // rooted without a drive starts at the current drive's root.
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
        EXPECT_EQ(files::folderSteps(c.text, current), c.steps);
    }
    // When the current folder lies on a UNC share, a root-relative text starts at that share's
    // root instead of a drive.
    EXPECT_EQ(files::folderSteps("\\x", "\\\\srv\\sh\\a"), (Strings{"\\\\srv\\sh\\", "x"}));
}

TEST(FileLists, FolderListShowsRootPathCurrentAndSubfolders) {
    using K = FolderLineKind;
    // The root has indent 0 and each open ancestor is indented by its depth. The current folder is
    // marked Current and its subfolders are Closed, one level deeper. Every line also carries the
    // full path it opens.
    EXPECT_EQ(files::folderLines("C:\\Users\\me", {"Docs", "pics"}),
              (std::vector<FolderLine>{{"C:\\", "C:\\", 0, K::Open},
                                       {"Users", "C:\\Users", 1, K::Open},
                                       {"me", "C:\\Users\\me", 2, K::Current},
                                       {"Docs", "C:\\Users\\me\\Docs", 3, K::Closed},
                                       {"pics", "C:\\Users\\me\\pics", 3, K::Closed}}));
    EXPECT_EQ(files::folderLines("D:\\", {"a"}),
              (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Current}, {"a", "D:\\a", 1, K::Closed}}));
    // A UNC root is shown without its trailing backslash, though its path keeps it.
    EXPECT_EQ(files::folderLines("\\\\srv\\share\\x", {}),
              (std::vector<FolderLine>{{"\\\\srv\\share", "\\\\srv\\share\\", 0, K::Open},
                                       {"x", "\\\\srv\\share\\x", 1, K::Current}}));
    // A relative text has no root to show, so it gives no lines.
    EXPECT_TRUE(files::folderLines("relative", {}).empty());
    // Texts not written as the system writes a folder: a bare drive, a drive
    // without its backslash, doubled separators after a UNC server.
    EXPECT_EQ(files::folderLines("D:", {}), (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Current}}));
    EXPECT_EQ(files::folderLines("D:Pics", {}),
              (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Open}, {"Pics", "D:\\Pics", 1, K::Current}}));
    EXPECT_EQ(files::folderLines("\\\\srv\\\\\\share\\x", {}),
              (std::vector<FolderLine>{{"\\\\srv\\share", "\\\\srv\\share\\", 0, K::Open},
                                       {"x", "\\\\srv\\share\\x", 1, K::Current}}));
}

TEST(FileLists, DriveLinesNameLetterAndLabelOrNetworkPath) {
    using D = files::DriveKind;
    // The letter is written in lower case. Fixed, CD and RAM drives show their label in brackets
    // even when it is empty. A removable drive shows only its letter, and a network drive shows
    // its remote path or only its letter when there is none.
    EXPECT_EQ(files::driveLineText('C', D::Fixed, "system", ""), "c: [system]");
    EXPECT_EQ(files::driveLineText('E', D::CdRom, "", ""), "e: []");
    EXPECT_EQ(files::driveLineText('R', D::RamDisk, "ram", ""), "r: [ram]");
    EXPECT_EQ(files::driveLineText('A', D::Removable, "ignored", ""), "a:");
    EXPECT_EQ(files::driveLineText('N', D::Network, "", "\\\\server\\pics"), "n: \\\\server\\pics");
    EXPECT_EQ(files::driveLineText('N', D::Network, "", ""), "n:");
}

// What a drive's line shows follows the type the system reports for it
// (GetDriveType's numbers: no root, removable, fixed, remote, CD, RAM disk).
TEST(FileLists, TheSystemsDriveTypeDecidesWhatTheLineShows) {
    const struct {
        unsigned type;
        const char* line;
    } cases[] = {
        {0, "x:"},       {1, "x:"},       {2, "x:"},          {3, "x: [label]"},
        {4, "x: \\\\srv\\s"}, {5, "x: [label]"}, {6, "x: [label]"}, {7, "x:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The label and the network path are both passed every time, so the line shows which one
        // the mapped kind picks.
        EXPECT_EQ(files::driveLineText('X', files::driveKindFromType(c.type), "label", "\\\\srv\\s"), c.line);
    }
}

}  // namespace
