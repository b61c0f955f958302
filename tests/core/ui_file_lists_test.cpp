/*
 * Checks the pure helpers behind the folder, file and drive lists. They split a mask into
 * patterns, choose entries by their attribute bits, and name system error codes. They also build
 * the tree lines of a folder path and the text of a drive line. Every input is a plain value, such
 * as a string, attribute bits or a system number, so no real folder or drive is touched. The cases
 * also fix how texts that the system would not write, such as bare drives and doubled separators,
 * are normalised.
 */
#include "ui/core/file_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::FolderLine;
using ui::FolderLineKind;
using Strings = std::vector<std::string>;

TEST(FileLists, MaskIsSearchedPatternByPatternInOrder) {
    // Empty pieces before, between or after semicolons are dropped, and the remaining patterns
    // keep their order.
    EXPECT_EQ(ui::maskPatterns(";*.a;;*.b;"), (Strings{"*.a", "*.b"}));
    EXPECT_EQ(ui::maskPatterns(""), Strings{});
}

TEST(FileLists, FileListTakesPlainAndReadOnlyFilesOnly) {
    struct Case {
        std::uint32_t attributes;
        bool listed;
    };
    // With the default file type, only the read-only, archive and normal bits are admitted. Any
    // hidden, system, directory or volume-label bit excludes the entry, so 0x03 is refused despite
    // its read-only bit.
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
        EXPECT_EQ(ui::listedInFileList(c.attributes), c.listed);
    }
    // Other file types admit what they name.
    EXPECT_FALSE(ui::listedInFileList(0x01, ui::ftNormal));
    EXPECT_TRUE(ui::listedInFileList(0x03, ui::ftReadOnly | ui::ftHidden));
    EXPECT_TRUE(ui::listedInFileList(0x20, ui::ftArchive));
    EXPECT_FALSE(ui::listedInFileList(0x00, ui::ftArchive));
    EXPECT_TRUE(ui::listedInFileList(0x10, ui::ftDirectory));
}

TEST(FileLists, FolderListTakesVisibleSubfoldersOnly) {
    // The directory bit is required; read-only is allowed, but a hidden (0x12) or system (0x14)
    // folder is refused.
    EXPECT_TRUE(ui::listedInFolderList("Pics", 0x10));
    EXPECT_TRUE(ui::listedInFolderList("Pics", 0x11));  // read-only folders are shown
    EXPECT_FALSE(ui::listedInFolderList("Pics", 0x12));
    EXPECT_FALSE(ui::listedInFolderList("Pics", 0x14));
    EXPECT_FALSE(ui::listedInFolderList("a.jpg", 0x20));  // a file
    // The self and parent entries are refused even though they carry the directory bit.
    EXPECT_FALSE(ui::listedInFolderList(".", 0x10));
    EXPECT_FALSE(ui::listedInFolderList("..", 0x10));
}

TEST(FileLists, FolderErrorsAreNamedBySystemCode) {
    // Codes 2 to 5 have texts of their own; any other code falls back to "I/O error" followed by
    // its decimal number.
    EXPECT_EQ(ui::folderErrorMessage(2), "File not found");
    EXPECT_EQ(ui::folderErrorMessage(3), "Invalid filename");
    EXPECT_EQ(ui::folderErrorMessage(4), "Too many open files");
    EXPECT_EQ(ui::folderErrorMessage(5), "File access denied");
    EXPECT_EQ(ui::folderErrorMessage(21), "I/O error 21");
    EXPECT_EQ(ui::folderErrorMessage(123), "I/O error 123");
}

TEST(FileLists, FolderListShowsRootPathCurrentAndSubfolders) {
    using K = FolderLineKind;
    // Each line holds a label, a full path, a depth and a kind. Ancestors are Open, the last
    // component is Current, and subfolders are Closed one level deeper, in the order given. The
    // root label keeps its backslash.
    EXPECT_EQ(ui::folderLines("C:\\Users\\me", {"Docs", "pics"}),
              (std::vector<FolderLine>{{"C:\\", "C:\\", 0, K::Open},
                                       {"Users", "C:\\Users", 1, K::Open},
                                       {"me", "C:\\Users\\me", 2, K::Current},
                                       {"Docs", "C:\\Users\\me\\Docs", 3, K::Closed},
                                       {"pics", "C:\\Users\\me\\pics", 3, K::Closed}}));
    // When the path is the root, the root line itself is Current, and a child's path does not
    // double the root's backslash.
    EXPECT_EQ(ui::folderLines("D:\\", {"a"}),
              (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Current}, {"a", "D:\\a", 1, K::Closed}}));
    // Server and share form a single root line whose label has no trailing backslash but whose
    // path has one.
    EXPECT_EQ(ui::folderLines("\\\\srv\\share\\x", {}),
              (std::vector<FolderLine>{{"\\\\srv\\share", "\\\\srv\\share\\", 0, K::Open},
                                       {"x", "\\\\srv\\share\\x", 1, K::Current}}));
    // A path with no drive or server root yields no lines.
    EXPECT_TRUE(ui::folderLines("relative", {}).empty());
    // Texts not written as the system writes a folder: a bare drive, a drive
    // without its backslash, doubled separators after a UNC server.
    EXPECT_EQ(ui::folderLines("D:", {}), (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Current}}));
    EXPECT_EQ(ui::folderLines("D:Pics", {}),
              (std::vector<FolderLine>{{"D:\\", "D:\\", 0, K::Open}, {"Pics", "D:\\Pics", 1, K::Current}}));
    // Extra separators after the server are collapsed, giving the same lines as the
    // single-separator form.
    EXPECT_EQ(ui::folderLines("\\\\srv\\\\\\share\\x", {}),
              (std::vector<FolderLine>{{"\\\\srv\\share", "\\\\srv\\share\\", 0, K::Open},
                                       {"x", "\\\\srv\\share\\x", 1, K::Current}}));
}

TEST(FileLists, DriveLinesNameLetterAndLabelOrNetworkPath) {
    using D = ui::DriveKind;
    // The letter is lowered; fixed, CD and RAM drives show the label in brackets, even when it is
    // empty.
    EXPECT_EQ(ui::driveLineText('C', D::Fixed, "system", ""), "c: [system]");
    EXPECT_EQ(ui::driveLineText('E', D::CdRom, "", ""), "e: []");
    EXPECT_EQ(ui::driveLineText('R', D::RamDisk, "ram", ""), "r: [ram]");
    // A removable drive shows only its letter, whatever label it is given.
    EXPECT_EQ(ui::driveLineText('A', D::Removable, "ignored", ""), "a:");
    EXPECT_EQ(ui::driveLineText('N', D::Network, "", "\\\\server\\pics"), "n: \\\\server\\pics");
    // A network drive shows its remote path, or only the letter when the path is empty.
    EXPECT_EQ(ui::driveLineText('N', D::Network, "", ""), "n:");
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
        // Types 3, 5 and 6 show the label and type 4 shows the path; 0, 1, 2 and the unknown 7
        // show only the letter.
        EXPECT_EQ(ui::driveLineText('X', ui::driveKindFromType(c.type), "label", "\\\\srv\\s"), c.line);
    }
}

}  // namespace
