// Applying a picture as wallpaper: the copy and JPEG branches, what reaches the
// system and the registry, and that no failure damages the existing bitmap.
#include "pictures/preview.h"
#include "pictures/wallpaper.h"
#include "pictures/core/jpeg_convert.h"

#include "pictures_test_files.h"
#include "platform/core/paths.h"
#include "platform/process.h"
#include "support/picture_files.h"
#include "support/system_picture_files.h"
#include "support/temp_folder.h"
#include "ui/busy.h"
#include "support/win_failing_files.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace pictures_test;

// A photo of width x height stored pixels tagged to be turned 90 degrees clockwise.
std::string turnedJpeg(int width, int height) {
    const std::string plain = makeJpeg(width, height);
    const support::Bytes tagged =
        support::withApp1(support::Bytes(plain.begin(), plain.end()), support::exifPayload(6));
    return std::string(tagged.begin(), tagged.end());
}

// Watches and breaks the calls that write the bitmap.
class BreakingServices : public wintest::FailingFiles<PictureServices> {
public:
    std::uint64_t freeSpace = UINT64_MAX;
    std::vector<std::string> spaceAsked;
    std::uint64_t bytesReadWhenSpaceAsked = 0;

    std::uint64_t freeDiskSpace(const std::string& folder) override {
        spaceAsked.push_back(folder);
        bytesReadWhenSpaceAsked = bytesRead;
        return freeSpace;
    }
};

class PicturesWallpaper : public ::testing::Test {
protected:
    void SetUp() override {
        makeFolder(exe.file("app"));
        services.exeFolder = exe.file("app") + "\\";
        bitmap = services.exeFolder + "murvane.bmp";
    }

    // The message of the error applyWallpaper raises, or "" when it raises none.
    std::string apply(const std::string& path) {
        try {
            pictures::applyWallpaper(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    std::string registryWrite() const {
        return "HKCU\\Control Panel\\Desktop|Wallpaper|" + bitmap + "|create|noflush";
    }

    // Only the bitmap itself, no temporary file, is left in the executable's folder.
    void expectOnlyBitmapBesideExe(bool bitmapThere) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(widen(services.exeFolder + "*").c_str(), &data);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        do {
            std::string name = narrow(data.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(h, &data));
        FindClose(h);
        EXPECT_EQ(names, bitmapThere ? std::vector<std::string>{"murvane.bmp"} : std::vector<std::string>{});
    }

    support::TempFolder exe;
    support::TempFolder pics;
    BreakingServices services;
    platform::ScopedServices installed{services};
    std::string bitmap;
};

TEST_F(PicturesWallpaper, ExePathIsTheExecutablesFolder) {
    EXPECT_EQ(platform::exePath(), services.exeFolder);
    EXPECT_EQ(pictures::wallpaperBmpPath(), bitmap);
}

TEST_F(PicturesWallpaper, BranchIsChosenByTheExtensionAlone) {
    const std::string jpeg = makeJpeg(40, 30);
    struct Case {
        const char* name;
        bool copied;  // otherwise converted
    };
    const Case cases[] = {
        {"PHOTO.BMP", true},  // JPEG data under a bitmap's name is copied byte for byte
        {"photo.bmp", true},
        {"photo.jpg", false},
        {"photo.JPEG", false},
        {"photo.jpe", false},
        {"photo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = pics.file(c.name);
        writeFile(source, jpeg);
        services.wallpapers.clear();
        services.registryWrites.clear();
        EXPECT_EQ(apply(source), "");
        const std::string written = readFile(bitmap);
        if (c.copied) {
            EXPECT_EQ(written, jpeg);
        } else {
            EXPECT_EQ(bmpBitCount(written), 24);
            EXPECT_EQ(written.size(), 54u + 120u * 30u);  // 40 pixels of 3 bytes per row, no padding needed
        }
        EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap});
        EXPECT_EQ(services.registryWrites, std::vector<std::string>{registryWrite()});
        DeleteFileW(widen(source).c_str());
    }
    expectOnlyBitmapBesideExe(true);
}

TEST_F(PicturesWallpaper, ColourIsReducedToAPaletteOnlyForFewColourDisplays) {
    const std::string source = pics.file("colour.jpg");
    writeFile(source, makeJpeg(16, 8));
    for (int bits : {4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        services.bitsPerPixel = bits;
        EXPECT_EQ(apply(source), "");
        EXPECT_EQ(bmpBitCount(readFile(bitmap)), bits <= 8 ? 8 : 24);
    }
    services.bitsPerPixel = 32;
    writeFile(source, makeJpeg(16, 8, 1));
    EXPECT_EQ(apply(source), "");
    EXPECT_EQ(bmpBitCount(readFile(bitmap)), 8);  // gray pictures always get a palette
}

TEST_F(PicturesWallpaper, NothingHappensWithoutAnExistingFile) {
    makeFolder(pics.file("folder.jpg"));
    for (const std::string& path : {std::string(), pics.file("gone.jpg"), pics.file("folder.jpg")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(apply(path), "");
    }
    EXPECT_TRUE(services.wallpapers.empty());
    EXPECT_TRUE(services.registryWrites.empty());
    EXPECT_TRUE(services.created.empty());
    expectOnlyBitmapBesideExe(false);
}

TEST_F(PicturesWallpaper, CopyOfAReadOnlyBitmapStaysWritable) {
    const std::string source = pics.file("locked.bmp");
    writeFile(source, makeBmp(3, 2));
    setAttributes(source, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(apply(source), "");
    EXPECT_EQ(readFile(bitmap), makeBmp(3, 2));
    EXPECT_EQ(GetFileAttributesW(widen(bitmap).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    // ... so a JPEG after it still gets through.
    const std::string jpeg = pics.file("next.jpg");
    writeFile(jpeg, makeJpeg(8, 8));
    EXPECT_EQ(apply(jpeg), "");
    EXPECT_EQ(bmpBitCount(readFile(bitmap)), 24);
}

TEST_F(PicturesWallpaper, FailedCopyStillPointsTheSystemAtTheBitmap) {
    // The bitmap selected in the list is the wallpaper bitmap itself: the copy
    // onto itself fails, the file keeps its content, and the rest goes on.
    writeFile(bitmap, makeBmp(5, 5));
    EXPECT_EQ(apply(bitmap), "");
    EXPECT_EQ(readFile(bitmap), makeBmp(5, 5));
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap});
    EXPECT_EQ(services.registryWrites, std::vector<std::string>{registryWrite()});

    // A bitmap held open by another program cannot be replaced: same outcome.
    const std::string source = pics.file("other.bmp");
    writeFile(source, makeBmp(2, 2));
    HANDLE held = CreateFileW(widen(bitmap).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(apply(source), "");
    CloseHandle(held);
    EXPECT_EQ(readFile(bitmap), makeBmp(5, 5));
    EXPECT_EQ(services.wallpapers.size(), 2u);
    EXPECT_EQ(services.registryWrites.size(), 2u);
}

TEST_F(PicturesWallpaper, CopyThatStopsHalfWayLeavesTheOldBitmapWhole) {
    writeFile(bitmap, makeBmp(4, 4));
    const std::string source = pics.file("stick.bmp");
    writeFile(source, makeBmp(40, 40));
    services.failAt = wintest::FileStep::Copy;
    EXPECT_EQ(apply(source), "");  // the copy's failures stay silent
    EXPECT_EQ(readFile(bitmap), makeBmp(4, 4));
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap});
    expectOnlyBitmapBesideExe(true);
}

TEST_F(PicturesWallpaper, LeftoverTemporaryBitmapIsRemovedFirst) {
    // Left by a killed run, or made read-only by someone else; either way the
    // next apply removes it and the new bitmap has normal attributes.
    const std::string leftover = platform::temporaryPathFor(bitmap, 0x5eed);
    struct Case {
        const char* name;
        std::string content;
        DWORD attributes;
        std::string expectedMessage;
    };
    const Case cases[] = {
        {"picture.jpg", makeJpeg(10, 10), FILE_ATTRIBUTE_READONLY, ""},
        {"picture.bmp", makeBmp(3, 3), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, ""},
        {"picture.jpg", makeJpeg(10, 10), FILE_ATTRIBUTE_NORMAL, ""},
        // Removed even when the picture itself is then refused.
        {"broken.jpg", "not a picture", FILE_ATTRIBUTE_READONLY, "JPEG error #" + std::to_string(JERR_NO_SOI)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.attributes));
        DeleteFileW(widen(bitmap).c_str());
        writeFile(leftover, "half a bitmap from before");
        setAttributes(leftover, c.attributes);
        const std::string source = pics.file(c.name);
        writeFile(source, c.content);
        EXPECT_EQ(apply(source), c.expectedMessage);
        expectOnlyBitmapBesideExe(c.expectedMessage.empty());
        if (c.expectedMessage.empty()) {
            EXPECT_EQ(GetFileAttributesW(widen(bitmap).c_str()) &
                          (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                      0u);
            // ... so the next apply goes through too.
            EXPECT_EQ(apply(source), "");
        }
    }
}

TEST_F(PicturesWallpaper, ATurnedPhotoIsWrittenInAFewCallsAndRightWayUp) {
    // A photo stored on its side: each band of its rows turned is a piece of
    // every row of the bitmap, which once took a write each. Now it takes a
    // write a band and block of rows (two of each here), then a read and
    // a write a block, and the header.
    const std::string plain = makeJpeg(1200, 900);
    for (int orientation : {6, 8, 5, 7}) {
        SCOPED_TRACE(orientation);
        const support::Bytes tagged = support::withApp1(support::Bytes(plain.begin(), plain.end()),
                                                        support::exifPayload(orientation));
        const std::string source = pics.file("turned.jpg");
        writeFile(source, std::string(tagged.begin(), tagged.end()));
        services.writeCalls = 0;
        EXPECT_EQ(apply(source), "");
        EXPECT_LT(services.writeCalls, 20u);
        pictures::VectorSink expected;
        pictures::jpegToBmp(tagged.data(), tagged.size(), expected);
        const std::string written = readFile(bitmap);
        EXPECT_TRUE(written == std::string(expected.bytes().begin(), expected.bytes().end()));
        EXPECT_FALSE(support::temporaryFileLeft(bitmap));
    }
}

TEST_F(PicturesWallpaper, AFilePlantedAtTheOldTemporaryNameIsLeftAlone) {
    // A second name of a user's read-only file, planted where earlier versions
    // wrote their temporary bitmap: neither the file nor its attributes change.
    const std::string precious = pics.file("precious.txt");
    writeFile(precious, "keep me");
    setAttributes(precious, FILE_ATTRIBUTE_READONLY);
    const std::string planted = bitmap + ".tmp";
    ASSERT_TRUE(CreateHardLinkW(widen(planted).c_str(), widen(precious).c_str(), nullptr));
    for (const char* name : {"picture.jpg", "picture.bmp"}) {
        SCOPED_TRACE(name);
        const std::string source = pics.file(name);
        writeFile(source, std::string(name).find(".bmp") != std::string::npos ? makeBmp(3, 3) : makeJpeg(10, 10));
        EXPECT_EQ(apply(source), "");
        EXPECT_EQ(readFile(planted), "keep me");
        EXPECT_EQ(GetFileAttributesW(widen(precious).c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    }
    setAttributes(precious, FILE_ATTRIBUTE_NORMAL);
    setAttributes(planted, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PicturesWallpaper, FailedConversionLeavesTheOldBitmapAlone) {
    const std::string old = makeBmp(4, 4);
    const std::string good = makeJpeg(64, 48);
    struct Case {
        const char* what;
        std::string content;
        std::function<void(BreakingServices&)> breakIt;
        std::function<std::string(const std::string& source)> message;
    };
    const Case cases[] = {
        {"not a JPEG", makeBmp(2, 2), [](BreakingServices&) {},
         [](const std::string&) { return "JPEG error #" + std::to_string(JERR_NO_SOI); }},
        {"empty file", "", [](BreakingServices&) {},
         [](const std::string&) { return "JPEG error #" + std::to_string(JERR_INPUT_EMPTY); }},
        {"endless scans", support::makeJpegWithScans(64, 48, 5000), [](BreakingServices&) {},
         [](const std::string&) { return "JPEG error #" + std::to_string(JERR_BAD_PROGRESSION); }},
        {"temporary file cannot be made", good, [](BreakingServices& s) { s.failAt = wintest::FileStep::Create; },
         [this](const std::string&) { return "Cannot create file " + bitmap; }},
        {"disk full on the first write", good, [](BreakingServices& s) { s.failAt = wintest::FileStep::Write; },
         [](const std::string&) { return std::string("Stream write error"); }},
        {"disk full part-way", good,
         [](BreakingServices& s) {
             s.failAt = wintest::FileStep::Write;
             s.room = 2000;
         },
         [](const std::string&) { return std::string("Stream write error"); }},
        // Bands are written on a second thread: the failure comes back from there.
        {"disk full in the second band", makeJpeg(1200, 900),
         [](BreakingServices& s) {
             s.failAt = wintest::FileStep::Write;
             s.room = 3000000;
         },
         [](const std::string&) { return std::string("Stream write error"); }},
        // A photo on its side is put in order once decoded: the disk fills then.
        {"disk full while a turned photo is put in order", turnedJpeg(1200, 900),
         [](BreakingServices& s) {
             s.failAt = wintest::FileStep::Write;
             s.room = 1200 * 900 * 3 + 100000;
         },
         [](const std::string&) { return std::string("Stream write error"); }},
        {"bitmap does not reach the disk", good, [](BreakingServices& s) { s.failAt = wintest::FileStep::Flush; },
         [](const std::string&) { return std::string("Stream write error"); }},
        {"temporary file cannot be closed", good, [](BreakingServices& s) { s.failAt = wintest::FileStep::Close; },
         [](const std::string&) { return std::string("Stream write error"); }},
        {"bitmap cannot be replaced", good, [](BreakingServices& s) { s.failAt = wintest::FileStep::Replace; },
         [this](const std::string&) { return "Cannot create file " + bitmap; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(bitmap, old);
        const std::string source = pics.file("picture.jpg");
        writeFile(source, c.content);
        services = BreakingServices{};
        services.exeFolder = exe.file("app") + "\\";
        c.breakIt(services);
        EXPECT_EQ(apply(source), c.message(source));
        EXPECT_EQ(readFile(bitmap), old);
        EXPECT_TRUE(services.wallpapers.empty());
        EXPECT_TRUE(services.registryWrites.empty());
        expectOnlyBitmapBesideExe(true);
    }
}

// A gray JPEG of a few blocks whose header declares 65500 x 65500 pixels: a
// bitmap of 4.3 GB.
std::string hugeGrayJpeg() {
    std::string jpeg = makeJpeg(16, 16, 1);
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) throw std::runtime_error("no start of frame");
    jpeg.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC");  // height, width
    return jpeg;
}

TEST_F(PicturesWallpaper, ABitmapTheDiskCannotTakeIsRefusedAtOnce) {
    const std::string old = makeBmp(4, 4);
    const std::string source = pics.file("picture.jpg");
    const std::uint64_t needed = 54 + 64 * 3 * 48;  // 64 x 48 in 24 bits
    struct Case {
        std::string jpeg;
        std::uint64_t freeSpace;
        bool fits;
    };
    const Case cases[] = {
        {makeJpeg(64, 48), needed - 1, false},
        {makeJpeg(64, 48), needed, true},
        {hugeGrayJpeg(), std::uint64_t{1} << 30, false},  // 1 GiB free, 4.3 GB needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeSpace);
        writeFile(bitmap, old);
        writeFile(source, c.jpeg);
        services = BreakingServices{};
        services.exeFolder = exe.file("app") + "\\";
        services.freeSpace = c.freeSpace;
        EXPECT_EQ(apply(source), c.fits ? "" : "Stream write error");
        EXPECT_EQ(services.spaceAsked, std::vector<std::string>{services.exeFolder});
        if (c.fits) {
            EXPECT_EQ(readFile(bitmap).size(), needed);
            continue;
        }
        // Refused before decoding: nothing of the picture read after the header.
        EXPECT_EQ(services.bytesRead, services.bytesReadWhenSpaceAsked);
        EXPECT_TRUE(services.created.empty());
        EXPECT_EQ(readFile(bitmap), old);
        EXPECT_TRUE(services.wallpapers.empty());
        expectOnlyBitmapBesideExe(true);
    }
}

TEST_F(PicturesWallpaper, ReadOnlyBitmapIsNotReplaced) {
    writeFile(bitmap, makeBmp(4, 4));
    setAttributes(bitmap, FILE_ATTRIBUTE_READONLY);
    const std::string source = pics.file("picture.jpg");
    writeFile(source, makeJpeg(10, 10));
    EXPECT_EQ(apply(source), "Cannot create file " + bitmap);
    EXPECT_EQ(readFile(bitmap), makeBmp(4, 4));
    EXPECT_TRUE(services.wallpapers.empty());
    expectOnlyBitmapBesideExe(true);
}

TEST_F(PicturesWallpaper, UnreadableJpegIsReportedByItsPath) {
    const std::string source = pics.file("busy.jpg");
    writeFile(source, makeJpeg(10, 10));
    HANDLE held = CreateFileW(widen(source).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(apply(source), "Cannot open file " + source);
    CloseHandle(held);
    EXPECT_TRUE(services.wallpapers.empty());
    expectOnlyBitmapBesideExe(false);
}

TEST_F(PicturesWallpaper, AFileThatIsNoJpegIsRefusedByItsHeader) {
    const std::string source = pics.file("huge.jpg");
    writeLargeFile(source, "not a JPEG", std::int64_t{64} << 20);
    EXPECT_EQ(apply(source), "JPEG error #" + std::to_string(JERR_NO_SOI));
    EXPECT_LE(services.bytesRead, 64u * 1024);
    EXPECT_TRUE(services.wallpapers.empty());
}

// A window that counts its paints and notes whether the wait cursor showed.
struct PaintedWindow {
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        ++paints;
        if (GetCursor() == LoadCursorW(nullptr, IDC_WAIT)) ++paintsUnderWaitCursor;
        return 0;
    }
    PaintedWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MurvaneTestPainted";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, nullptr, nullptr,
                               wc.hInstance, nullptr);
        UpdateWindow(hwnd);
    }
    ~PaintedWindow() { DestroyWindow(hwnd); }
    // Something covered it: it needs drawing again.
    void invalidate() {
        paints = paintsUnderWaitCursor = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    HWND hwnd;
    static inline int paints = 0;
    static inline int paintsUnderWaitCursor = 0;
};

TEST_F(PicturesWallpaper, ALongConversionShowsTheWaitCursorAndKeepsTheWindowsDrawn) {
    const std::string jpeg = pics.file("picture.jpg");
    writeFile(jpeg, makeJpeg(640, 480));
    const std::string png = pics.file("picture.png");
    support::PngFile file;
    file.width = 300;
    file.height = 2000;
    file.rows.assign(std::size_t{300} * 2000 * 3, 0x5A);
    const support::Bytes bytes = support::makePng(file);
    writeFile(png, std::string(bytes.begin(), bytes.end()));
    PaintedWindow window;
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);

    // How far the clock moves at every look: JPEG's decoder reports progress
    // often; the system's codecs once a band, so there the whole quiet time
    // passes between looks and the cursor shows at the first band.
    const std::pair<std::string, std::uint64_t> cases[] = {{jpeg, 100}, {png, ui::BusyWork::kQuietMilliseconds}};
    for (const auto& [source, step] : cases) {
        SCOPED_TRACE(source);
        // A conversion that comes and goes at once: nothing is drawn meanwhile.
        services.tickStep = 0;
        window.invalidate();
        EXPECT_EQ(apply(source), "");
        EXPECT_EQ(PaintedWindow::paints, 0);
        const std::string quick = readFile(bitmap);

        // A slow one: the window is drawn under the wait cursor while the
        // picture is converted, and the result is the same.
        const std::size_t wallpapersBefore = services.wallpapers.size();
        services.tickStep = step;
        window.invalidate();
        EXPECT_EQ(apply(source), "");
        EXPECT_GE(PaintedWindow::paints, 1);
        EXPECT_EQ(PaintedWindow::paintsUnderWaitCursor, PaintedWindow::paints);
        EXPECT_EQ(GetCursor(), arrow);
        EXPECT_EQ(readFile(bitmap), quick);
        EXPECT_EQ(services.wallpapers.size(), wallpapersBefore + 1);
    }

    // A picture refused while the window waits: the same message, the cursor back.
    const std::string before = readFile(bitmap);
    services.tickStep = 100;
    writeFile(jpeg, support::makeJpegWithScans(64, 48, 5000));
    window.invalidate();
    EXPECT_EQ(apply(jpeg), "JPEG error #" + std::to_string(JERR_BAD_PROGRESSION));
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(readFile(bitmap), before);
}

// The preview of a picture the system's codecs decode is asked of the codec
// a few rows at a time: the window is drawn under the wait cursor meanwhile.
TEST_F(PicturesWallpaper, ALongPreviewOfASystemsPictureKeepsTheWindowsDrawn) {
    const std::string tiff = pics.file("picture.tif");
    const support::Bytes bytes = support::makeTiff(300, 200, support::Bytes(std::size_t{300} * 200 * 3, 0x5A));
    writeFile(tiff, std::string(bytes.begin(), bytes.end()));
    PaintedWindow window;
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    services.tickStep = ui::BusyWork::kQuietMilliseconds;
    window.invalidate();
    const pictures::PreviewImage preview = pictures::loadPreviewPicture(tiff);
    EXPECT_EQ(preview.dibWidth, 200);
    EXPECT_GE(PaintedWindow::paints, 1);
    EXPECT_EQ(PaintedWindow::paintsUnderWaitCursor, PaintedWindow::paints);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(PicturesWallpaper, RegistryRefusalIsReportedAfterTheDesktopChanged) {
    services.registryWorks = false;
    const std::string source = pics.file("picture.bmp");
    writeFile(source, makeBmp(2, 2));
    EXPECT_EQ(apply(source), "Failed to set data for 'Wallpaper'");
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap});
    EXPECT_EQ(services.registryWrites, std::vector<std::string>{registryWrite()});
}

}  // namespace
