/*
 * Checks the Windows path helpers in platform against tables of expected strings. The helpers join
 * a folder and a name, add the extended-length prefix to fully qualified drive and UNC paths, and
 * split off file names, extensions and the executable's folder. They also break typed folder text
 * into steps to enter one at a time, and build and recognise temporary file names. Each case is
 * compared with EXPECT_EQ, and SCOPED_TRACE names the input of a failing case.
 */
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(Paths, PathsAreJoinedAndTakenApart) {
    EXPECT_EQ(platform::joinPath("C:\\Pics", "a.jpg"), "C:\\Pics\\a.jpg");
    EXPECT_EQ(platform::joinPath("C:\\", "a.jpg"), "C:\\a.jpg");  // a root keeps its one backslash
    // An empty name gives an empty result, not the folder with a backslash added.
    EXPECT_EQ(platform::joinPath("C:\\Pics", ""), "");
    // Only fully qualified paths get the prefix; a UNC path drops its own two leading backslashes
    // and takes the UNC form after the prefix.
    EXPECT_EQ(platform::extendedLengthPath("C:\\Pics\\*.jpg"), "\\\\?\\C:\\Pics\\*.jpg");
    EXPECT_EQ(platform::extendedLengthPath("\\\\srv\\share\\*.jpg"), "\\\\?\\UNC\\srv\\share\\*.jpg");
    // Paths that are relative, drive-relative, already prefixed, device paths or rooted without a
    // drive all pass through unchanged.
    for (const char* unchanged : {"*.jpg", "C:*.jpg", "\\\\?\\C:\\a", "\\\\.\\pipe\\x", "\\a"})
        EXPECT_EQ(platform::extendedLengthPath(unchanged), unchanged);
    EXPECT_EQ(platform::fileNamePart("C:\\Pics\\photo.JPG"), "photo.JPG");
    // The colon after a drive letter separates like a backslash, so the name starts right after
    // it.
    EXPECT_EQ(platform::fileNamePart("C:photo.jpg"), "photo.jpg");
    EXPECT_EQ(platform::fileNamePart("photo.jpg"), "photo.jpg");
    // The folder keeps its trailing backslash; a drive-relative path gives just the drive, and a
    // bare name gives an empty folder.
    EXPECT_EQ(platform::exeFolder("C:\\Program Files\\Murvane\\murvane.exe"), "C:\\Program Files\\Murvane\\");
    EXPECT_EQ(platform::exeFolder("C:murvane.exe"), "C:");
    EXPECT_EQ(platform::exeFolder("murvane.exe"), "");
}

TEST(Paths, ExtensionIsTakenFromTheLastDotOfTheName) {
    struct Case {
        const char* path;
        const char* extension;
    };
    // A dot in a folder name does not count. A trailing dot gives "." alone, and a name that is
    // only an extension gives the whole name.
    const Case cases[] = {
        {"C:\\a\\photo.jpg", ".jpg"},   {"C:\\a\\PHOTO.JPEG", ".JPEG"}, {"C:\\a\\x.tar.bmp", ".bmp"},
        {"C:\\a.b\\noext", ""},         {"C:\\a\\trailing.", "."},      {"C:\\a\\.bmp", ".bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::fileExtension(c.path), c.extension);
    }
}

TEST(Paths, FolderTextIsEnteredStepByStep) {
    struct Case {
        const char* text;
        Strings steps;
    };
    // Every case is resolved against this directory, which supplies the drive for rooted text such
    // as \Pics\new.
    const char* current = "C:\\Users\\me";
    // The first step is a root that keeps its backslash (a drive or UNC share), a bare drive, or
    // the first relative folder. Forward slashes and doubled separators are normalised, a trailing
    // separator adds no empty step, and the drive letter keeps its case.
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
        EXPECT_EQ(platform::folderSteps(c.text, current), c.steps);
    }
    // With a UNC current directory, rooted text starts at that share's root instead of at a drive.
    EXPECT_EQ(platform::folderSteps("\\x", "\\\\srv\\sh\\a"), (Strings{"\\\\srv\\sh\\", "x"}));
}

}  // namespace

namespace {

TEST(Paths, TemporaryFilesHaveNamesOfTheirOwn) {
    // The id is written as eight lowercase hexadecimal digits, zero-padded, so 0x1a2b3c becomes
    // 001a2b3c.
    EXPECT_EQ(platform::temporaryPathFor("C:\\a\\murvane.bmp", 0x1a2b3c), "C:\\a\\murvane.bmp.murvane-001a2b3c.tmp");
    EXPECT_EQ(platform::temporaryPathFor("notes.txt", 0xFFFFFFFFu), "notes.txt.murvane-ffffffff.tmp");

    struct Case {
        const char* name;
        bool ofNotes;   // a temporary file of "notes.txt"
        bool leftover;  // one the program removes from its own folder
    };
    // Matching ignores case and needs exactly eight hexadecimal digits followed by .tmp and
    // nothing after. Another file's temporary is a leftover but not one of notes.txt. Of the bare
    // name.tmp forms, only the program's own bmp and ini names count, and only with no number or a
    // non-empty one without a leading zero.
    const Case cases[] = {
        {"notes.txt.murvane-0123abcd.tmp", true, true},
        {"NOTES.TXT.MURVANE-0123ABCD.TMP", true, true},
        {"notes.txt.tmp", false, false},  // a user's file beside a linked target
        {"notes.txt.murvane-0123abc.tmp", false, false},
        {"notes.txt.murvane-0123abcg.tmp", false, false},
        {"notes.txt.murvane-0123abcd.tmp.txt", false, false},
        {"other.txt.murvane-0123abcd.tmp", false, true},
        {".murvane-0123abcd.tmp", false, false},
        {"murvane.bmp.tmp", false, true},  // left by earlier versions
        {"Murvane.ini.tmp", false, true},
        {"murvane-2.bmp.tmp", false, true},
        {"murvane-12.BMP.TMP", false, true},
        {"murvane-02.bmp.tmp", false, false},
        {"murvane-.bmp.tmp", false, false},
        {"murvane-x.bmp.tmp", false, false},
        {"murvane.jpg.tmp", false, false},
        {"photo.bmp.tmp", false, false},
        {"murvane.bmp", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base name is compared without regard to case, so Notes.txt matches notes.txt.
        EXPECT_EQ(platform::isTemporaryNameOf(c.name, "Notes.txt"), c.ofNotes);
        EXPECT_EQ(platform::isLeftoverName(c.name), c.leftover);
    }
}

}  // namespace
