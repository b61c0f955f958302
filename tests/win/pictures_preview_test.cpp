// The preview refresh: where Image1 ends up for pictures of several sizes, the
// caption and status texts, and what a failed load leaves behind.
#include "pictures/preview.h"

#include "pictures_test_files.h"
#include "support/win_test_support.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/picture_view.h"
#include "ui/status_bar.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <string>
#include <vector>

namespace {

using namespace pictures_test;

const std::string kTitle = "Murvane  ver 1.1";
const std::string kSizeStart = " \u0420\u0430\u0437\u043c\u0435\u0440 (Kb):  ";
const std::string kDimensionsStart = " \u0420\u0430\u0437\u043c\u0435\u0440 (\u0428 \u0445 \u0412):  ";

// The part of the main window the preview works on, at the main window's places.
class PicturesPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ui::FormArgs args;
        args.clientWidth = 492;
        args.clientHeight = 353;
        args.caption = kTitle;
        form.create(args);
        placeholder.create(form, ui::at(344, 80, 80, 20).caption("\u041f\u0440\u043e\u0441\u043c\u043e\u0442\u0440"));
        image.create(form, ui::at(283, 9, 200, 150));
        image.setAutoSize(true);
        image.setCenter(true);
        status.create(form, ui::at(8, 162, 477, 19),
                      {{128, ui::BevelCut::Lowered, " \u0410\u0432\u0442\u043e\u0440 -"},
                       {7, ui::BevelCut::None, ""},
                       {129, ui::BevelCut::Lowered, kSizeStart},
                       {8, ui::BevelCut::None, ""},
                       {200, ui::BevelCut::Lowered, kDimensionsStart}});
        SetCurrentDirectoryW(widen(pics.folder()).c_str());
    }

    // The message refreshPreview raises, or "" when it raises none.
    std::string refresh(const std::string& path) {
        try {
            pictures::refreshPreview(path, {form, image, placeholder, status});
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    support::TempFolder pics;
    PictureServices services;
    platform::ScopedServices installed{services};
    ui::Form form;
    ui::Label placeholder;
    ui::PictureView image;
    ui::StatusBar status;
};

TEST_F(PicturesPreview, PictureIsFittedIntoTheBox) {
    struct Case {
        int w, h;
        RECT bounds;  // left, top, right, bottom in the window
        bool stretch;
    };
    // At 96 dpi: the box of 200 x 150 at 283, 9.
    const std::vector<Case> at96 = {
        {1024, 768, {283, 9, 483, 159}, true},
        {1280, 1024, {289, 9, 476, 159}, true},
        {1920, 1080, {283, 28, 483, 140}, true},
        {600, 800, {327, 9, 439, 159}, true},
        {200, 151, {283, 9, 483, 159}, true},
        {100, 80, {333, 44, 433, 124}, false},
        {200, 150, {283, 9, 483, 159}, false},
        {2, 300, {382, 9, 383, 159}, true},
    };
    // At 144 dpi the box is 300 x 225 device pixels at 425, 14, and the same
    // rule fits the pictures into it: what fitted unscaled before still does,
    // and more pictures now fit without scaling.
    const std::vector<Case> at144 = {
        {1024, 768, {425, 14, 725, 239}, true},
        {1280, 1024, {434, 14, 715, 239}, true},
        {1920, 1080, {425, 42, 725, 210}, true},
        {600, 800, {490, 14, 659, 239}, true},
        {200, 151, {475, 51, 675, 202}, false},
        {100, 80, {525, 86, 625, 166}, false},
        {300, 225, {425, 14, 725, 239}, false},
        {301, 226, {425, 14, 725, 239}, true},
        {2, 300, {574, 14, 575, 239}, true},
    };
    const int dpi = wintest::screenDpi();
    if (dpi != 96 && dpi != 144) GTEST_SKIP() << "no table for " << dpi << " dpi";
    const std::vector<Case>& cases = dpi == 96 ? at96 : at144;
    for (bool jpeg : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (jpeg ? " JPEG" : " BMP"));
            const std::string name = "p" + std::to_string(c.w) + "x" + std::to_string(c.h) + (jpeg ? ".jpg" : ".bmp");
            writeFile(pics.file(name), jpeg ? makeJpeg(c.w, c.h) : makeBmp(c.w, c.h));
            ASSERT_EQ(refresh(pics.file(name)), "");
            const RECT r = image.bounds();
            EXPECT_EQ(r.left, c.bounds.left);
            EXPECT_EQ(r.top, c.bounds.top);
            EXPECT_EQ(r.right, c.bounds.right);
            EXPECT_EQ(r.bottom, c.bounds.bottom);
            EXPECT_EQ(image.stretch(), c.stretch);
            EXPECT_FALSE(image.empty());
            EXPECT_EQ(form.text(), kTitle + "  -  " + name);
            EXPECT_EQ(status.panelText(4), kDimensionsStart + std::to_string(c.w) + " x " + std::to_string(c.h));
        }
    }
}

TEST_F(PicturesPreview, SizePanelShowsKilobytesWithTheUsersSeparator) {
    const std::string jpeg = makeJpeg(8, 8);
    struct Case {
        std::size_t padding;  // bytes after the picture, to reach a chosen size
        const char* separator;
        std::string kb;
    };
    const std::size_t base = jpeg.size();
    const Case cases[] = {
        {1500 - base, ",", "1,5"},
        {1500 - base, ".", "1.5"},
        {2000 - base, ",", "2"},
        {1234 - base, "\u00a0", "1\u00a0234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kb);
        services.decimal = c.separator;
        writeFile(pics.file("sized.jpg"), jpeg + std::string(c.padding, '\0'));
        ASSERT_EQ(refresh(pics.file("sized.jpg")), "");
        EXPECT_EQ(status.panelText(2), kSizeStart + c.kb);
    }
}

TEST_F(PicturesPreview, SizeIsLookedUpInTheCurrentDirectory) {
    // The lookup goes by the bare name in the current directory, which the
    // browser keeps on the listed folder; anywhere else it finds nothing.
    makeFolder(pics.file("elsewhere"));
    writeFile(pics.file("elsewhere\\only.jpg"), makeJpeg(10, 10));
    ASSERT_EQ(refresh(pics.file("elsewhere\\only.jpg")), "");
    EXPECT_EQ(status.panelText(2), kSizeStart + "???");
    EXPECT_EQ(form.text(), kTitle + "  -  only.jpg");
}

TEST_F(PicturesPreview, PlaceholderGoesWithTheFirstPictureForGood) {
    writeFile(pics.file("bad.bmp"), "not a bitmap");
    writeFile(pics.file("good.bmp"), makeBmp(10, 10));
    EXPECT_EQ(refresh(pics.file("bad.bmp")), "Bitmap image is not valid");
    EXPECT_TRUE(placeholder.visible());
    EXPECT_EQ(refresh(pics.file("good.bmp")), "");
    EXPECT_FALSE(placeholder.visible());
    EXPECT_EQ(refresh(pics.file("bad.bmp")), "Bitmap image is not valid");
    EXPECT_FALSE(placeholder.visible());
}

TEST_F(PicturesPreview, FailedLoadEmptiesTheBoxAndKeepsTheTexts) {
    writeFile(pics.file("good.jpg"), makeJpeg(1280, 1024));
    writeFile(pics.file("Old.JPE"), makeJpeg(10, 10));
    writeFile(pics.file("bad.jpg"), makeBmp(4, 4));
    writeFile(pics.file("bad.bmp"), makeJpeg(4, 4));
    writeFile(pics.file("empty.jpeg"), "");
    writeFile(pics.file("scans.jpg"), support::makeJpegWithScans(64, 48, 5000));
    writeFile(pics.file("busy.jpg"), makeJpeg(4, 4));
    HANDLE held = CreateFileW(widen(pics.file("busy.jpg")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"Old.JPE", "Unknown picture file extension (.JPE)"},
        {"bad.jpg", "JPEG error #" + std::to_string(JERR_NO_SOI)},
        {"empty.jpeg", "JPEG error #" + std::to_string(JERR_INPUT_EMPTY)},
        {"scans.jpg", "JPEG error #" + std::to_string(JERR_BAD_PROGRESSION)},
        {"bad.bmp", "Bitmap image is not valid"},
        {"busy.jpg", "Cannot open file " + pics.file("busy.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(refresh(pics.file("good.jpg")), "");
        const std::string caption = form.text();
        const std::string size = status.panelText(2);
        const std::string dimensions = status.panelText(4);
        EXPECT_EQ(refresh(pics.file(c.name)), c.message);
        EXPECT_TRUE(image.empty());
        const RECT r = image.bounds();
        EXPECT_EQ(r.left, wintest::px(283));
        EXPECT_EQ(r.top, wintest::px(9));
        EXPECT_EQ(form.text(), caption);
        EXPECT_EQ(status.panelText(2), size);
        EXPECT_EQ(status.panelText(4), dimensions);
    }
    CloseHandle(held);
}

TEST_F(PicturesPreview, OnlyTheHeaderAndTheShownRowsAreRead) {
    // 64 MB of no JPEG: refused after the first piece read.
    const std::string huge = pics.file("huge.jpg");
    writeLargeFile(huge, "not a JPEG", std::int64_t{64} << 20);
    EXPECT_EQ(refresh(huge), "JPEG error #" + std::to_string(JERR_NO_SOI));
    EXPECT_LE(services.bytesRead, 64u * 1024);

    // A bitmap of 9 MB: its header and the rows shown, no more.
    writeFile(pics.file("big.bmp"), makeBmp(2000, 1500));
    services.bytesRead = 0;
    EXPECT_EQ(refresh(pics.file("big.bmp")), "");
    EXPECT_EQ(image.width(), wintest::px(200));
    EXPECT_EQ(image.height(), wintest::px(150));
    EXPECT_EQ(form.text(), kTitle + "  -  big.bmp");
    EXPECT_LE(services.bytesRead, 54u + 6000u * static_cast<unsigned>(wintest::px(150)));
}

TEST_F(PicturesPreview, NothingChangesWithoutAnExistingFile) {
    writeFile(pics.file("good.bmp"), makeBmp(120, 90));
    ASSERT_EQ(refresh(pics.file("good.bmp")), "");
    makeFolder(pics.file("folder.jpg"));
    for (const std::string& path : {std::string(), pics.file("gone.jpg"), pics.file("folder.jpg")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(refresh(path), "");
        EXPECT_FALSE(image.empty());
        EXPECT_EQ(image.width(), 120);
        EXPECT_EQ(form.text(), kTitle + "  -  good.bmp");
    }
}

}  // namespace

namespace {

// The file list asks for the preview on its click and on its change: the
// second asking for the picture just shown reads nothing; a picture that
// changed, another file, or a cleared view is decoded again.
TEST_F(PicturesPreview, ThePictureJustShownIsNotDecodedAgain) {
    const std::string path = pics.file("photo.jpg");
    writeFile(path, makeJpeg(640, 480));
    ASSERT_EQ(refresh(path), "");
    const std::uint64_t once = services.bytesRead;
    ASSERT_GT(once, 0u);
    ASSERT_EQ(refresh(path), "");
    EXPECT_EQ(services.bytesRead, once);

    writeFile(path, makeJpeg(320, 240));  // another size of file
    ASSERT_EQ(refresh(path), "");
    EXPECT_GT(services.bytesRead, once);
    EXPECT_EQ(status.panelText(4), kDimensionsStart + "320 x 240");

    const std::uint64_t twice = services.bytesRead;
    image.clear();
    ASSERT_EQ(refresh(path), "");
    EXPECT_GT(services.bytesRead, twice);
    EXPECT_FALSE(image.empty());
}

}  // namespace
