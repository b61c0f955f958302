// PNG, GIF, TIFF and the other formats the system's codecs decode: previewed
// at the size they are shown, applied as a 24-bit bitmap, their transparency
// over the desktop's colour; and what becomes of files no codec takes.
#include "pictures/preview.h"
#include "pictures/wallpaper.h"
#include "pictures/wic_picture.h"
#include "pictures/core/exif.h"

#include "pictures_test_files.h"
#include "support/system_picture_files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <wincodec.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace pictures_test;
using support::Bytes;

// The desktop's colour (0x00BBGGRR) and the free disk space, as the tests say.
class SystemFormatServices : public PictureServices {
public:
    // over() reads this value as 0x00BBGGRR, so a fully transparent pixel is expected to show
    // exactly (144, 96, 48) as red, green and blue.
    std::uint32_t desktop = 0x00306090;  // red 0x90, green 0x60, blue 0x30
    // UINT64_MAX lets every free-space check pass; one test lowers it to one byte below the
    // bitmap's size so that the write must be refused.
    std::uint64_t freeSpace = UINT64_MAX;
    std::uint32_t desktopColour() override { return desktop; }
    std::uint64_t freeDiskSpace(const std::string&) override { return freeSpace; }
    // Reads fail once this many bytes have been read.
    std::uint64_t readsBreakAfter = UINT64_MAX;
    // A read fails as soon as its last byte would lie past readsBreakAfter. With 40, a 16-byte
    // read at offset 24 ends at 40 and passes, while a 17-byte read at 24, or any read at offset
    // 41, fails. Every other read goes on to the base class unchanged.
    bool readFileAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size, std::size_t& got) override {
        if (offset + size > readsBreakAfter) return false;
        return PictureServices::readFileAt(file, offset, data, size, got);
    }
    // The system's imaging component, or the stand-in a test gives; how
    // often the program asked for one.
    IWICImagingFactory* codecs = nullptr;
    int factoriesMade = 0;
    // Each request is counted, including those answered by the base class, so a test can show that
    // the program never asked for the imaging component at all. When codecs is set, that object is
    // handed out with one added reference in place of the system's component.
    platform::ComRef<IWICImagingFactory> imagingFactory() override {
        ++factoriesMade;
        if (!codecs) return PictureServices::imagingFactory();
        codecs->AddRef();
        return platform::ComRef<IWICImagingFactory>(codecs);
    }
};

using Rgba = std::array<std::uint8_t, 4>;

// The test picture, 5 x 3: opaque colours, a fully transparent and a half
// transparent pixel.
constexpr int kW = 5, kH = 3;
// Pixels are in row-major order, so pixel n is at y * 5 + x. The fully transparent {200,100,50,0}
// is pixel 6 and the half transparent {90,180,45,128} is pixel 7; the GIF cases name index 6 as
// their transparent entry.
const Rgba kPixels[kH][kW] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
    {{10, 20, 30, 255}, {200, 100, 50, 0}, {90, 180, 45, 128}, {1, 2, 3, 255}, {250, 128, 7, 255}},
    {{64, 64, 64, 255}, {128, 0, 128, 255}, {0, 128, 128, 255}, {33, 66, 99, 255}, {17, 17, 17, 255}},
};

// Palette of the indexed formats: the test picture's colours in order.
Bytes palette() {
    // Builds 15 entries of three bytes, 45 bytes in all, with entry n holding pixel n's red, green
    // and blue and its alpha dropped.
    Bytes p;
    for (const auto& row : kPixels)
        for (const Rgba& c : row) p.insert(p.end(), {c[0], c[1], c[2]});
    return p;
}

// Indices 0 to 14 in order, so with palette() each pixel of an indexed file points at the palette
// entry holding its own colour.
Bytes indices() {
    Bytes i;
    for (int n = 0; n < kW * kH; ++n) i.push_back(static_cast<std::uint8_t>(n));
    return i;
}

// The colour a pixel is shown in: over the desktop's colour, as far as it is
// transparent. Half transparency may round either way.
struct Expected {
    // Red, green and blue as the bitmap must show them, and slack, the largest difference per
    // channel the check accepts.
    int r, g, b;
    int slack;
};

// Worked case: pixel 7 over the default desktop has a = 128, so red = (90*128 + 144*127) / 255 =
// 29808 / 255 = 116, green = 138 and blue = 46, each with slack 1.
Expected over(const Rgba& c, std::uint32_t desktop, bool alpha) {
    // When alpha is false every pixel counts as opaque, so mix returns (v*255 + bg*0) / 255 = v
    // and the desktop colour never shows, even for pixel 6.
    const int a = alpha ? c[3] : 255;
    const int back[3] = {static_cast<int>(desktop & 0xFF), static_cast<int>((desktop >> 8) & 0xFF),
                         static_cast<int>((desktop >> 16) & 0xFF)};
    auto mix = [&](int v, int bg) { return (v * a + bg * (255 - a)) / 255; };
    // Slack is 0 when alpha is 0 or 255, because the result is then exactly the background or
    // exactly the pixel. It is 1 only for partial alpha, where the decoder's rounding may differ
    // from this integer division.
    return {mix(c[0], back[0]), mix(c[1], back[1]), mix(c[2], back[2]), (a == 0 || a == 255) ? 0 : 1};
}

// One parameter of the suite: the name the file is written under, which also sets the decoder the
// program picks by content or extension, and the flags that expectPicture uses to adjust the
// expected colours.
struct FormatCase {
    const char* name;  // the file's name
    bool alpha;        // whether the file keeps the test picture's transparency
    bool gray;         // the file holds the gray of each colour (its green)
    // Builds the file's bytes in memory on each call; the test writes them under name.
    std::function<Bytes()> make;
};

// Produces interleaved RGB or RGBA samples in row-major order, with each sample byte repeated
// bytesPerSample times. For 16 bits the two equal bytes form v*256 + v = v*257 (for example 128
// becomes 0x8080), which scales back to v exactly.
Bytes rgbSamples(bool alpha, int bytesPerSample) {
    Bytes s;
    for (const auto& row : kPixels)
        for (const Rgba& c : row)
            for (int ch = 0; ch < (alpha ? 4 : 3); ++ch)
                for (int k = 0; k < bytesPerSample; ++k) s.push_back(c[ch]);  // 16 bits: v * 257
    return s;
}

// The test picture as a lossless WebP (libwebp is linked in), with or
// without its transparency.
Bytes losslessWebp(bool alpha) {
    // Takes the picture's samples packed without padding, so the row stride passed to the encoder
    // is kW*4 with alpha and kW*3 without.
    const Bytes samples = rgbSamples(alpha, 1);
    std::uint8_t* out = nullptr;
    // The encoder returns the encoded size and points out at a buffer that libwebp allocated.
    const std::size_t size = alpha ? WebPEncodeLosslessRGBA(samples.data(), kW, kH, kW * 4, &out)
                                   : WebPEncodeLosslessRGB(samples.data(), kW, kH, kW * 3, &out);
    Bytes file(out, out + size);
    // The bytes have been copied into file, so libwebp's buffer is released with its own free
    // function.
    WebPFree(out);
    return file;
}

// In makePng's list, the values after width and height are the bit depth and the PNG colour type:
// 2 for truecolour, 6 for truecolour with alpha, 3 for indexed and 0 for grayscale. Other tests
// pick entries by position: 1 is rgba8.png, 5 is still.gif and 7 is photo.tif.
const FormatCase kCases[] = {
    {"rgb8.png", false, false,
     [] { return support::makePng({kW, kH, 8, 2, rgbSamples(false, 1), {}, {}}); }},
    {"rgba8.png", true, false,
     [] { return support::makePng({kW, kH, 8, 6, rgbSamples(true, 1), {}, {}}); }},
    {"rgba16.PNG", true, false,
     [] { return support::makePng({kW, kH, 16, 6, rgbSamples(true, 2), {}, {}}); }},
    {"palette.png", true, false,
     [] {
         // The palette's alpha table makes only index 6 transparent. Every other index, half
         // transparent pixel 7 included, is fully opaque, and expectPicture expects that.
         Bytes alpha;
         for (const auto& row : kPixels)
             for (const Rgba& c : row) alpha.push_back(c[3] == 0 ? 0 : 255);
         return support::makePng({kW, kH, 8, 3, indices(), palette(), alpha});
     }},
    {"gray.png", false, true,
     [] {
         // Gray samples are the green channel alone, so pixel {90,180,45} is stored as 180. The
         // gray flag makes expectPicture compare all three channels against that value.
         Bytes g;
         for (const auto& row : kPixels)
             for (const Rgba& c : row) g.push_back(c[1]);
         return support::makePng({kW, kH, 8, 0, g, {}, {}});
     }},
    {"still.gif", true, false,
     [] {
         support::GifFrame f{0, 0, kW, kH, indices(), 6};  // pixel 6 is the transparent one
         return support::makeGif(kW, kH, palette(), {f});
     }},
    {"animated.gif", true, false,
     [] {
         // Both frames cover the whole picture from the origin; the first keeps index 6
         // transparent.
         support::GifFrame first{0, 0, kW, kH, indices(), 6};
         // The second frame is all index 3 (white) with no transparent index (-1). The test still
         // expects the first frame's colours, so only the first frame may be previewed and
         // applied.
         support::GifFrame second{0, 0, kW, kH, Bytes(kW * kH, 3), -1};
         return support::makeGif(kW, kH, palette(), {first, second});
     }},
    {"photo.tif", false, false, [] { return support::makeTiff(kW, kH, rgbSamples(false, 1)); }},
    // Decoded straight into the bitmap's padded rows, in memory given back as they are written.
    {"opaque.webp", false, false, [] { return losslessWebp(false); }},
    {"alpha.webp", true, false, [] { return losslessWebp(true); }},
};

// A HEIF of width x height as stored, turned by irot (quarter turns
// anticlockwise) where one is given, its coded picture in mdat.
std::string heifFile(std::uint32_t width, std::uint32_t height, int irot, const std::string& mdat = {}) {
    // Writes a value as four big-endian bytes, as box sizes and fields are stored here.
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // A box's size counts its own 8-byte header: box("ispe", 12-byte body) comes to 20 bytes.
    auto box = [&](const char* type, const std::string& body) { return be32(8 + body.size()) + type + body; };
    // The four zero bytes of version and flags that begin the body of ispe, ipma, pitm and meta.
    const std::string flags(4, '\0');
    // Width and height are stored as coded, before any irot turn, so heifFile(70000, 50000, 1)
    // stores 70000 x 50000.
    std::string properties = box("ispe", flags + be32(width) + be32(height));
    std::string associated("\0\x01\x01\x01", 4);  // item 1: property 1
    if (irot >= 0) {
        // The irot body is a single byte giving the number of quarter turns; the test decoder
        // reads only its lowest two bits.
        properties += box("irot", std::string(1, char(irot)));
        associated = std::string("\0\x01\x02\x01\x02", 5);  // and property 2
    }
    // One entry, for item 1, listing the properties built above.
    const std::string associations = box("ipma", flags + be32(1) + associated);
    // The ftyp box carries brand heic, a zero minor version and mif1, and the test factory
    // recognises a HEIF by these bytes. pitm names item 1, the one ipma describes. mdat is added
    // only when content is given, so a file without it holds only the header.
    return box("ftyp", "heic" + flags + "mif1") +
           box("meta", flags + box("pitm", flags + std::string("\0\x01", 2)) +
                           box("iprp", box("ipco", properties) + associations)) +
           (mdat.empty() ? std::string() : box("mdat", mdat));
}

// Each test gets fresh temporary folders, fresh services and an app folder inside exe; the program
// writes its bitmap into that folder.
class PicturesSystemFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        // The app folder must exist before the program writes murvane.bmp into it.
        makeFolder(exe.file("app"));
        services.exeFolder = exe.file("app") + "\\";
        // Every test that applies a picture reads or checks this path; the failure tests first
        // write "old" there to prove that nothing replaced it.
        bitmap = services.exeFolder + "murvane.bmp";
    }

    // Runs action and returns the text of the std::exception it throws, or an empty string when it
    // throws nothing. Exceptions of other types are not caught.
    std::string message(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    // Checks a bottom-up 24-bit DIB of the test picture.
    void expectPicture(const std::uint8_t* bits, const FormatCase& c) {
        // Rows of a 24-bit DIB are padded to four bytes: (5*3 + 3) / 4 * 4 = 16, so each row holds
        // 15 bytes of pixels and one byte of padding.
        const int stride = (kW * 3 + 3) / 4 * 4;
        // A half transparent pixel that a format cannot hold is opaque or gone.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Rgba pixel = kPixels[y][x];
                if (c.gray) pixel = {pixel[1], pixel[1], pixel[1], pixel[3]};
                // GIF transparency is all or nothing, and palette.png's alpha table marks pixel 7
                // opaque, so these cases expect that pixel's alpha of 128 to be shown as 255.
                // Pixel 6 is still blended as fully transparent.
                if (c.alpha && pixel[3] == 128 && (std::string(c.name).find(".gif") != std::string::npos ||
                                                   std::string(c.name) == "palette.png"))
                    pixel[3] = 255;
                const Expected e = over(pixel, services.desktop, c.alpha);
                // The DIB is bottom-up, so the picture's row y lies at row kH-1-y, and each
                // pixel's bytes come as blue, green, red; bgr[2] is therefore red.
                const std::uint8_t* bgr = bits + (kH - 1 - y) * stride + x * 3;
                EXPECT_LE(std::abs(bgr[2] - e.r), e.slack) << c.name << " red at " << x << "," << y;
                EXPECT_LE(std::abs(bgr[1] - e.g), e.slack) << c.name << " green at " << x << "," << y;
                EXPECT_LE(std::abs(bgr[0] - e.b), e.slack) << c.name << " blue at " << x << "," << y;
            }
    }

    support::TempFolder pictures;
    support::TempFolder exe;
    SystemFormatServices services;
    // Declared after services, so it is built after services and destroyed before it, and never
    // refers to a services object that is gone.
    platform::ScopedServices installed{services};
    std::string bitmap;
};

// Each format must come out the same twice over: once in memory as the preview and once as the
// bitmap file that is set as wallpaper.
TEST_P(PicturesSystemFormats, ArePreviewedAndAppliedPixelForPixel) {
    const FormatCase& c = GetParam();
    const Bytes file = c.make();
    const std::string path = pictures.file(c.name);
    writeFile(path, std::string(file.begin(), file.end()));

    const pictures::PreviewImage preview = pictures::loadPreviewPicture(path);
    EXPECT_EQ(preview.width, kW);
    EXPECT_EQ(preview.height, kH);
    ASSERT_EQ(preview.dibWidth, kW);
    ASSERT_EQ(preview.dibHeight, kH);
    // 16 bytes per row times 3 rows gives 48 bytes, padding included.
    ASSERT_EQ(preview.bits.size(), std::size_t{(kW * 3 + 3) / 4 * 4 * kH});
    expectPicture(preview.bits.data(), c);

    // An empty message means applyWallpaper returned without throwing.
    EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), "");
    const std::string bmp = readFile(bitmap);
    ASSERT_EQ(bmpBitCount(bmp), 24);
    // 54 bytes are the 14-byte file header and the 40-byte info header, with no palette, so the
    // file is 54 + 48 = 102 bytes.
    ASSERT_EQ(bmp.size(), 54u + (kW * 3 + 3) / 4 * 4 * kH);
    // Offsets 18 and 22 hold the low bytes of the info header's width and height. Comparing one
    // byte is enough here because both values are below 128, where even a signed char equals the
    // int.
    EXPECT_EQ(bmp[18], kW);
    EXPECT_EQ(bmp[22], kH);
    expectPicture(reinterpret_cast<const std::uint8_t*>(bmp.data()) + 54, c);
    // The program must have set exactly one wallpaper, and it must be the bitmap it wrote.
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap});
    // No temporary file may remain beside the bitmap once it has been written.
    EXPECT_FALSE(support::temporaryFileLeft(bitmap));
}

// Test names may hold only letters, digits and underscores, so each '.' in the file name becomes
// '_': "rgb8.png" gives the test name "rgb8_png".
INSTANTIATE_TEST_SUITE_P(Formats, PicturesSystemFormats, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

// Shares the parameterised fixture's setup and helpers for tests that run only once.
class SystemFormatFailures : public PicturesSystemFormats {};

// A large picture is decoded at the size it is shown, not its own.
TEST_F(SystemFormatFailures, ALargePictureIsPreviewedAtTheShownSize) {
    const int w = 800, h = 640;
    Bytes rgb(std::size_t{w} * h * 3);
    // i / 3 is the pixel's index and % w its column, so all three channels of columns 0 to 399 are
    // 40 and those of columns 400 to 799 are 220.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i / 3 % w < w / 2 ? 40 : 220);
    const std::string path = pictures.file("large.png");
    const Bytes png = support::makePng({w, h, 8, 2, rgb, {}, {}});
    writeFile(path, std::string(png.begin(), png.end()));
    const pictures::PreviewImage preview = pictures::loadPreviewPicture(path);
    EXPECT_EQ(preview.width, w);
    EXPECT_EQ(preview.height, h);
    EXPECT_EQ(preview.dibWidth, 187);  // 800 x 640: R = 80, 15000 / 80
    EXPECT_EQ(preview.dibHeight, 150);
    // Left half dark, right half light, as in the picture.
    const int stride = (187 * 3 + 3) / 4 * 4;
    // Stride is (187*3 + 3) / 4 * 4 = 564. Both reads take the blue byte of row 10 from the
    // bottom: column 10 lies in the dark left half, and column 180 lies in the light right half.
    EXPECT_EQ(preview.bits[10 * stride + 3 * 10], 40);
    EXPECT_EQ(preview.bits[10 * stride + 3 * 180], 220);
}

TEST_F(SystemFormatFailures, ADeclaredSizeThatCannotFitIsRefusedBeforeDecoding) {
    // A refused picture must leave this earlier bitmap as it is.
    writeFile(bitmap, "old");
    // 70000 x 70000 pixels said, one pixel there. (A TIFF: its codec reads
    // the header first, where Wine's PNG and GIF codecs decode everything
    // on opening and so refuse such a file themselves.)
    const std::string huge = pictures.file("huge.tif");
    // The header claims 70000 x 70000 pixels while only three samples follow, so the refusal can
    // come only from the size the header declares.
    const Bytes tiff = support::makeTiff(70000, 70000, {1, 2, 3});
    writeFile(huge, std::string(tiff.begin(), tiff.end()));
    // The message names the file by its name alone, not by its folder, and gives the size as width
    // by height.
    const std::string tooLarge = "The picture huge.tif is too large (70000 x 70000 pixels)";
    EXPECT_EQ(message([&] { pictures::loadPreviewPicture(huge); }), tooLarge);
    EXPECT_EQ(message([&] { pictures::applyWallpaper(huge); }), tooLarge);
    // A JPEG XR and a HEIF (turned a quarter, so said as seen) likewise, whether
    // or not the system has their codecs.
    const std::string heif = heifFile(70000, 50000, 1);
    std::string jxr("II\xBC\x01\x08\0\0\0\x02\0", 10);
    // Each pass appends one 12-byte entry for the tag it names, which the trailing comment gives
    // as 70000. The four zero bytes appended after the loop close the entries.
    for (const unsigned tag : {0xBC80u, 0xBC81u})
        jxr += std::string{char(tag & 0xFF), char(tag >> 8), 4, 0, 1, 0, 0, 0, char(0x70), char(0x11), 1, 0};  // 70000
    jxr += std::string(4, '\0');
    // irot 1 turns the HEIF by a quarter, so the 70000 x 50000 it stores is reported as seen,
    // 50000 x 70000. Both files must be refused whether or not a decoder for them is registered.
    for (const auto& [name, content, text] :
         {std::tuple{"huge.heic", heif, "The picture huge.heic is too large (50000 x 70000 pixels)"},
          std::tuple{"huge.jxr", jxr, "The picture huge.jxr is too large (70000 x 70000 pixels)"}}) {
        const std::string path = pictures.file(name);
        writeFile(path, content);
        EXPECT_EQ(message([&] { pictures::loadPreviewPicture(path); }), text);
        EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), text);
    }
    // A PNG and a GIF say a size no bitmap can hold: refused from the header.
    const std::string png = pictures.file("huge.png");
    const Bytes hugePng = support::makePng({kW, kH, 8, 2, rgbSamples(false, 1), {}, {}});
    std::string pngText(hugePng.begin(), hugePng.end());
    // In a PNG, bytes 16 to 23 are IHDR's width and height, which follow the 8-byte signature and
    // the chunk's 4-byte length and 4-byte type.
    pngText.replace(16, 8, std::string("\0\0\x9c\x40\0\0\x8c\xa0", 8));  // 40000 x 36000
    writeFile(png, pngText);
    const std::string gif = pictures.file("huge.gif");
    // A bare GIF header whose logical screen width and height are at their 16-bit maximum, as the
    // expected message's 65535 x 65535 reads, with no image data.
    writeFile(gif, std::string("GIF89a\xff\xff\xff\xff\0\0\0;", 14));
    for (const auto& [path, text] : {std::pair{png, "The picture huge.png is too large (40000 x 36000 pixels)"},
                                     std::pair{gif, "The picture huge.gif is too large (65535 x 65535 pixels)"}}) {
        EXPECT_EQ(message([&] { pictures::loadPreviewPicture(path); }), text);
        EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), text);
    }
    // None of the refusals above touched the existing bitmap.
    EXPECT_EQ(readFile(bitmap), "old");

    // A bitmap the disk cannot take: refused before a byte is written.
    const std::string small = pictures.file("small.png");
    const Bytes fits = support::makePng({kW, kH, 8, 2, rgbSamples(false, 1), {}, {}});
    writeFile(small, std::string(fits.begin(), fits.end()));
    // 54 + 16*3 - 1 = 101 bytes, one byte short of the 102-byte bitmap that a 5 x 3 picture needs.
    services.freeSpace = 54 + 16 * kH - 1;
    // Too little space must be reported before any write, so the old bitmap stays, no temporary
    // file is left and no wallpaper is set.
    EXPECT_EQ(message([&] { pictures::applyWallpaper(small); }), "Stream write error");
    EXPECT_EQ(readFile(bitmap), "old");
    EXPECT_FALSE(support::temporaryFileLeft(bitmap));
    EXPECT_TRUE(services.wallpapers.empty());
}

// Asks the real imaging component whether a decoder is registered for a container. It returns
// false when the component cannot be created at all, and the callers then take their no-codec
// branch.
bool systemDecodes(const GUID& container) {
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return false;
    IWICBitmapDecoder* decoder = nullptr;
    // CreateDecoder by container format fails when no decoder for that container is registered;
    // any decoder it creates is released at once.
    const bool found = SUCCEEDED(factory->CreateDecoder(container, nullptr, &decoder));
    if (decoder) decoder->Release();
    factory->Release();
    return found;
}

// A damaged file or one cut short names the file; a format that no codec
// of the system reads names the format.
TEST_F(SystemFormatFailures, ADamagedPictureOrAMissingCodecIsNamed) {
    writeFile(bitmap, "old");
    const Bytes good = support::makePng({kW, kH, 8, 2, rgbSamples(false, 1), {}, {}});
    // kCases[5] is still.gif, whose first 40 bytes make the cut GIF.
    const Bytes gif = kCases[5].make();
    // A valid PNG signature before text, a PNG missing its last 20 bytes, the first 40 bytes of a
    // GIF, an empty file, a little-endian TIFF signature before text, and a WebP header with no
    // data. Each must give the same "damaged" message.
    const std::string cases[][2] = {
        {"damaged.png", "\x89PNG\r\n\x1a\n but nothing a decoder could read"},
        {"cut.png", std::string(good.begin(), good.end() - 20)},
        {"cut.gif", std::string(gif.begin(), gif.begin() + 40)},
        {"empty.gif", ""},
        {"damaged.tif", "II*\0 nothing more"},
        {"cut.webp", "RIFF\x1a\0\0\0WEBPVP8L"},
    };
    for (const auto& [name, content] : cases) {
        const std::string path = pictures.file(name);
        writeFile(path, content);
        // The message for a damaged file names the file, unlike the missing-codec message, which
        // names the format.
        const std::string text = "The picture " + name + " is damaged or cannot be read";
        EXPECT_EQ(message([&] { pictures::loadPreviewPicture(path); }), text);
        EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), text);
    }
    // Failed decoding must neither write the bitmap nor set a wallpaper.
    EXPECT_EQ(readFile(bitmap), "old");
    EXPECT_TRUE(services.wallpapers.empty());

    // Runs only where no HEIF decoder is registered. Elsewhere this file might decode or fail in
    // another way, so the branch is skipped.
    if (!systemDecodes(GUID_ContainerFormatHeif)) {
        const std::string heic = pictures.file("photo.heic");
        // A lone 24-byte ftyp box with brand heic; the expected message shows that the program
        // recognises it as HEIF before any decoder is found.
        writeFile(heic, std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24));
        const std::string text = "photo.heic cannot be read: this system has no HEIF codec";
        EXPECT_EQ(message([&] { pictures::loadPreviewPicture(heic); }), text);
        EXPECT_EQ(message([&] { pictures::applyWallpaper(heic); }), text);
    }
}

// WebP needs no codec of the system: libwebp is linked in.
TEST_F(SystemFormatFailures, AWebPIsReadWithoutTheSystemsCodec) {
    const std::string webp = pictures.file("photo.webp");
    // A lossless WebP of one pixel.
    writeFile(webp, std::string("RIFF\x1a\0\0\0WEBPVP8L\x0d\0\0\0\x2f\0\0\0\x10\x07\x10\x11\x11\x88\x88\xfe\x07\0", 34));
    // Only libwebp decodes this file here, since the check does not depend on whether the system
    // has a WebP codec.
    const pictures::PreviewImage preview = pictures::loadPreviewPicture(webp);
    EXPECT_EQ(preview.width, 1);
    EXPECT_EQ(preview.height, 1);
    EXPECT_EQ(message([&] { pictures::applyWallpaper(webp); }), "");
    // One pixel is 3 bytes, padded to a 4-byte row, so the bitmap is 54 + 4 bytes.
    EXPECT_EQ(readFile(bitmap).size(), 54u + 4);
}

// A lossless JPEG XR of 5 x 3 (JxrEncApp -q 1): the first row red, green,
// blue, then 0x102030, the last pixel 0xFAFAFA.
const std::uint8_t kJpegXr[] = {
    0x49, 0x49, 0xbc, 0x01, 0x20, 0x00, 0x00, 0x00, 0x24, 0xc3, 0xdd, 0x6f, 0x03, 0x4e, 0xfe, 0x4b,
    0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x01, 0xbc, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x02, 0xbc,
    0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xbc, 0x04, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x81, 0xbc, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00,
    0x00, 0x00, 0x82, 0xbc, 0x0b, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x42, 0x83, 0xbc,
    0x0b, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x42, 0xc0, 0xbc, 0x04, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x86, 0x00, 0x00, 0x00, 0xc1, 0xbc, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0xc9, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x57, 0x4d, 0x50, 0x48, 0x4f, 0x54, 0x4f, 0x00, 0x11, 0x45,
    0xc0, 0x71, 0x00, 0x04, 0x00, 0x02, 0x60, 0x00, 0xc0, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00, 0xc0,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x40, 0xff, 0xff, 0x00, 0x00, 0x01,
    0x01, 0xe1, 0x40, 0x03, 0xd0, 0x00, 0x00, 0x01, 0x02, 0xfc, 0x10, 0xc2, 0x27, 0x11, 0xc6, 0x38,
    0xc2, 0x23, 0x11, 0x04, 0x20, 0xcc, 0x30, 0x83, 0x8b, 0x0b, 0x08, 0x82, 0xb9, 0x9a, 0x97, 0xdd,
    0xd4, 0xe1, 0x99, 0xd7, 0x06, 0x28, 0x40, 0x06, 0x97, 0xa4, 0xf9, 0x0c, 0xb7, 0x7f, 0xaa, 0xf2,
    0x22, 0x58, 0x44, 0x60, 0x3a, 0xf1, 0xd8, 0xee, 0x38, 0x28, 0x00, 0xcb, 0x86, 0x00, 0x00, 0x01,
    0x03, 0x0e, 0x3c, 0xc8, 0x94, 0xe0, 0x8e, 0x84, 0x10, 0xc1, 0x84, 0x38, 0x41, 0x11, 0x8c, 0x24,
    0x90, 0x87, 0x19, 0x84, 0x0c, 0x78, 0x60, 0x84, 0x10, 0x61, 0x84, 0x7e, 0x31, 0xbc, 0x48, 0x7e,
    0x14, 0x17, 0x10, 0x42, 0x46, 0x11, 0x30, 0xf8, 0x82, 0x27, 0x19, 0x06, 0x11, 0x38, 0x82, 0x59,
    0x10, 0x44, 0x51, 0x08, 0x30, 0x83, 0x88, 0x17, 0x50, 0xbd, 0x10, 0x48, 0x03, 0x66, 0x12, 0x3f,
    0xa4, 0x12, 0x03, 0x87, 0xa2, 0x08, 0xfb, 0xc4, 0x12, 0x42, 0x69, 0x04, 0x80, 0xcd, 0xaf, 0x09,
    0xfe, 0x1b, 0xdd, 0x20, 0x95, 0xdd, 0xc7, 0x85, 0x00, 0x07, 0x5d, 0xf1, 0x04, 0xb0, 0x8f, 0xa3,
    0x7b, 0x33, 0xb8, 0xfc, 0x69, 0x6a, 0xe8, 0x82, 0x40, 0x1a, 0x8c, 0x24, 0x7e, 0x88, 0x24, 0x06,
    0x2f, 0x44, 0x11, 0xf7, 0xc1, 0x04, 0x90, 0xd1, 0x04, 0x80, 0xd9, 0xdc, 0x11, 0x10, 0x82, 0x55,
    0x8c, 0x22, 0x9a, 0x30, 0x94, 0x74, 0x41, 0x02, 0x18, 0x01, 0x04, 0x84, 0x10, 0x40, 0x4d, 0x8d,
    0xf2, 0x9c, 0x22, 0x41, 0x04, 0xab, 0x30, 0x8a, 0x24, 0x12, 0x8e, 0x30, 0x80, 0x88, 0x18, 0x82,
    0x42, 0x88, 0x19, 0xbb, 0x86, 0xe8, 0xdf, 0xdc, 0xcd, 0x7f, 0x1a, 0xe5, 0x74, 0xf1, 0xea, 0x5b,
    0x33, 0x74, 0x6b, 0xe1, 0x1b, 0x0e, 0x18, 0x40, 0x46, 0x11, 0x08, 0xc2, 0x59, 0x8c, 0x26, 0x10,
    0x61, 0x26, 0x86, 0x12, 0x48, 0x61, 0x37, 0x63, 0x08, 0x90, 0x61, 0x38, 0xc3, 0x08, 0xa0, 0x6f,
    0x17, 0x09, 0x13, 0x82, 0x18, 0x20, 0x81, 0x88, 0x21, 0x44, 0x10, 0x6d, 0x10, 0x41, 0xc4, 0x04,
    0x62, 0x08, 0x63, 0x1e, 0x7f, 0x3f, 0x10, 0x61, 0x2d, 0xc6, 0x13, 0x80, 0x30, 0x9f, 0x01, 0x84,
    0x86, 0x18, 0x4b, 0x11, 0x84, 0x8c, 0x18, 0x49, 0x61, 0x04, 0x5c, 0x30, 0x9a, 0x21, 0x04, 0x92,
    0x10, 0x46, 0xc3, 0x09, 0x25, 0xe1, 0x13, 0xc1, 0x25, 0x38, 0xe3, 0x08, 0xa0, 0x61, 0x16, 0x8c,
    0x22, 0x71, 0xe1, 0x18, 0x61, 0x14, 0x0c, 0x22, 0xa1, 0x0c, 0x30, 0x82, 0x88, 0x21, 0x22, 0x20,
    0x9f, 0x60, 0x63, 0x89, 0xf2, 0x18, 0x86, 0x24, 0x8f, 0xa3, 0x13, 0xc6, 0x36, 0x46, 0x24, 0x8f,
    0x04, 0x48, 0x36, 0xe3, 0x18, 0x39, 0x1e, 0x08, 0x92, 0xde, 0xe8, 0xc1, 0xb1, 0xc4, 0xf9, 0x0c,
    0x50, 0x62, 0x47, 0xd1, 0x89, 0xe3, 0x1b, 0x74, 0x62, 0x47, 0xc8, 0x30, 0x62, 0x25, 0x10, 0x13,
    0xa3, 0x86, 0x21, 0x5f, 0x86, 0xe3, 0x06, 0x44, 0x8c, 0x01, 0x31, 0xc3, 0x10, 0x6f, 0x50,
};

// A JPEG XR is read by the system's codec, pixel for pixel (Windows has one,
// and so has Wine 8); a system without one names the format.
TEST_F(SystemFormatFailures, AJpegXrIsReadByTheSystemsCodecOrNamed) {
    const std::string path = pictures.file("photo.jxr");
    writeFile(path, std::string(std::begin(kJpegXr), std::end(kJpegXr)));
    // Without a registered JPEG XR decoder only the message naming the format is checked, and the
    // pixel checks are skipped.
    if (!systemDecodes(GUID_ContainerFormatWmp)) {
        const std::string text = "photo.jxr cannot be read: this system has no JPEG XR codec";
        EXPECT_EQ(message([&] { pictures::loadPreviewPicture(path); }), text);
        EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), text);
        return;
    }
    // Blue, green, red of each pixel, as the bitmap holds them, top row first.
    auto expectPixels = [](const std::uint8_t* bits, const char* what) {
        // Same padded stride as the 5 x 3 test picture: 16 bytes per row.
        const int stride = (kW * 3 + 3) / 4 * 4;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Every pixel is 0x102030 except the first three of the top row and the last
                // pixel, as the comment on kJpegXr gives them.
                std::uint32_t rgb = 0x102030;
                if (y == 0 && x < 3) rgb = std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF}[x];
                if (y == kH - 1 && x == kW - 1) rgb = 0xFAFAFA;
                // The top row is y = 0, stored last in the bottom-up DIB.
                const std::uint8_t* p = bits + (kH - 1 - y) * stride + x * 3;
                // Packs the blue, green and red bytes back into 0xRRGGBB and compares exactly,
                // with no slack, since the file is lossless.
                EXPECT_EQ((p[2] << 16) | (p[1] << 8) | p[0], static_cast<int>(rgb)) << what << " at " << x << "," << y;
            }
    };
    const pictures::PreviewImage preview = pictures::loadPreviewPicture(path);
    ASSERT_EQ(preview.dibWidth, kW);
    ASSERT_EQ(preview.dibHeight, kH);
    expectPixels(preview.bits.data(), "preview");
    EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), "");
    const std::string bmp = readFile(bitmap);
    ASSERT_EQ(bmp.size(), 54u + (kW * 3 + 3) / 4 * 4 * kH);
    expectPixels(reinterpret_cast<const std::uint8_t*>(bmp.data()) + 54, "bitmap");
}

// Every format reads its file through the services: a read they fail is
// reported as theirs, and a path past MAX_PATH opens as any other.
TEST_F(SystemFormatFailures, FilesAreReadThroughTheServices) {
    // Entries 1, 5 and 7 are rgba8.png, still.gif and photo.tif.
    for (int k : {1, 5, 7}) {  // PNG, GIF, TIFF
        const FormatCase& c = kCases[k];
        const Bytes bytes = c.make();
        const std::string path = pictures.file(c.name);
        writeFile(path, std::string(bytes.begin(), bytes.end()));
        // Any read that reaches past byte 40 now fails. The expected message is the services' read
        // failure, not the damaged-file message, so the program must report the read error as it
        // is.
        services.readsBreakAfter = 40;
        EXPECT_EQ(message([&] { pictures::loadPreviewPicture(path); }), "Stream read error") << c.name;
        EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), "Stream read error") << c.name;
        // Restored before the next file, and before the long-path read below, which must succeed.
        services.readsBreakAfter = UINT64_MAX;
    }
    // Two nested folders of 120 characters each, so with "\photo.tif" the full path is longer than
    // 260 characters.
    std::string folder = pictures.file(std::string(120, 'a'));
    ASSERT_TRUE(CreateDirectoryW(widen("\\\\?\\" + folder).c_str(), nullptr));
    folder += "\\" + std::string(120, 'b');
    ASSERT_TRUE(CreateDirectoryW(widen("\\\\?\\" + folder).c_str(), nullptr));
    const Bytes tiff = kCases[7].make();
    const std::string path = folder + "\\photo.tif";
    ASSERT_GT(path.size(), 260u);
    {
        // Opened for writing with share mode 0. The handle is closed when this block ends, before
        // the program opens the file; while it is open, the program's open would fail as in the
        // locked-file test.
        const platform::KernelHandle file(CreateFileW(widen("\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), tiff.data(), static_cast<DWORD>(tiff.size()), &written, nullptr));
    }
    const pictures::PreviewImage preview = pictures::loadPreviewPicture(path);
    EXPECT_EQ(preview.width, kW);
    // The TIFF read through the long path must show the same pixels as photo.tif does in the
    // suite.
    expectPicture(preview.bits.data(), kCases[7]);
}

// Adds checks for pictures that are shown turned, where the preview and the bitmap take the seen
// width and height instead of the stored ones.
class SystemFormatTurns : public PicturesSystemFormats {
protected:
    // A bottom-up 24-bit DIB of the test picture turned by orientation.
    void expectTurned(const std::uint8_t* bits, int orientation) {
        // For turns that swap sides the seen picture is 3 x 5, so the stride becomes (3*3 + 3) / 4
        // * 4 = 12 instead of 16.
        const bool swap = pictures::swapsSides(orientation);
        const int seenWidth = swap ? kH : kW, seenHeight = swap ? kW : kH;
        const int stride = (seenWidth * 3 + 3) / 4 * 4;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Walks the stored pixels and asks where the turn puts each one. Every stored
                // pixel is thus checked at its seen place, and the seen picture holds exactly the
                // stored pixels.
                const pictures::Point p = pictures::turnedPoint(orientation, x, y, kW, kH);
                // With alpha false the expected colour is the stored colour itself, since these
                // files keep no transparency.
                const Expected e = over(kPixels[y][x], services.desktop, false);
                // p is in seen coordinates and the DIB is bottom-up, so seen row p.y lies at row
                // seenHeight-1-p.y.
                const std::uint8_t* bgr = bits + (seenHeight - 1 - int(p.y)) * stride + int(p.x) * 3;
                EXPECT_EQ((std::array<int, 3>{bgr[2], bgr[1], bgr[0]}), (std::array<int, 3>{e.r, e.g, e.b}))
                    << "stored pixel " << x << "," << y;
            }
    }

    // The test picture at path, turned by orientation, previewed and applied as it is seen.
    void expectPreviewedAndAppliedTurned(const std::string& path, int orientation) {
        const bool swap = pictures::swapsSides(orientation);
        const int seenWidth = swap ? kH : kW, seenHeight = swap ? kW : kH;
        const pictures::PreviewImage preview = pictures::loadPreviewPicture(path);
        EXPECT_EQ(preview.width, seenWidth);
        EXPECT_EQ(preview.height, seenHeight);
        ASSERT_EQ(preview.dibWidth, seenWidth);
        ASSERT_EQ(preview.dibHeight, seenHeight);
        expectTurned(preview.bits.data(), orientation);

        EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), "");
        const std::string bmp = readFile(bitmap);
        // The bitmap's size follows the seen sides: 54 + 12*5 = 114 bytes when the sides swap, 54
        // + 16*3 = 102 when they do not.
        ASSERT_EQ(bmp.size(), 54u + (seenWidth * 3 + 3) / 4 * 4 * seenHeight);
        EXPECT_EQ(bmp[18], seenWidth);
        EXPECT_EQ(bmp[22], seenHeight);
        expectTurned(reinterpret_cast<const std::uint8_t*>(bmp.data()) + 54, orientation);
    }
};

// A TIFF tagged to turn (Orientation, as cameras and scanners write it) is
// previewed and applied as it is seen, each pixel where the turn puts it.
TEST_F(SystemFormatTurns, ATiffTaggedToTurnIsPreviewedAndAppliedTurned) {
    // All eight Exif orientations, 1 meaning no turn. Each gets its own file name, so earlier
    // files are left alone.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Bytes tiff = support::makeTiff(kW, kH, rgbSamples(false, 1), orientation);
        const std::string path = pictures.file("turned" + std::to_string(orientation) + ".tif");
        writeFile(path, std::string(tiff.begin(), tiff.end()));
        expectPreviewedAndAppliedTurned(path, orientation);
    }
    // Previewed at the size it is shown: a tall picture of a wide one.
    const int w = 400, h = 100;
    Bytes rgb(std::size_t{w} * h * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i / 3 % w < w / 2 ? 40 : 220);
    // Orientation 6 swaps the sides, so the stored 400 x 100 is seen as 100 x 400.
    const Bytes tiff = support::makeTiff(w, h, rgb, 6);
    const std::string path = pictures.file("large6.tif");
    writeFile(path, std::string(tiff.begin(), tiff.end()));
    const pictures::PreviewImage preview = pictures::loadPreviewPicture(path);
    EXPECT_EQ(preview.width, h);
    EXPECT_EQ(preview.height, w);
    EXPECT_EQ(preview.dibWidth, 37);  // 100 x 400 in 200 x 150: 150 / 400 of each side
    EXPECT_EQ(preview.dibHeight, 150);
    // The stored left half (dark) is the top half seen.
    const int stride = (37 * 3 + 3) / 4 * 4;
    // Stride is (37*3 + 3) / 4 * 4 = 114. Row 150-1-10 of the bottom-up DIB is seen row 10 from
    // the top, and column 18 is the middle of 37; the dark value is expected near the top and the
    // light value near the bottom.
    EXPECT_EQ(preview.bits[(150 - 1 - 10) * stride + 3 * 18], 40);
    EXPECT_EQ(preview.bits[(150 - 1 - 140) * stride + 3 * 18], 220);
}

// What a codec reports for a frame, as the HEIF decoder (which Wine lacks)
// reports its rotation: a fake frame answers the names it is asked.
class ReportingFrame : public IWICBitmapFrameDecode, public IWICMetadataQueryReader {
public:
    // Metadata names mapped to the values returned for them; the PROPVARIANTs hold only numbers,
    // so copying them out needs no ownership.
    std::map<std::wstring, PROPVARIANT> answers;
    // When false, the frame reports that it has no metadata reader, the case the program must
    // treat as no turn.
    bool hasReader = true;

    // IUnknown (the frame lives on the test's stack).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        // The frame is passed to the program directly, never found through QueryInterface.
        return E_NOINTERFACE;
    }
    // Fixed counts, because the object lives on the test's stack and must never be freed through
    // Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // IWICBitmapSource: not asked.
    HRESULT STDMETHODCALLTYPE GetSize(UINT*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetResolution(double*, double*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect*, UINT, UINT, BYTE*) override { return E_NOTIMPL; }
    // IWICBitmapFrameDecode
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** reader) override {
        *reader = hasReader ? static_cast<IWICMetadataQueryReader*>(this) : nullptr;
        // The same object serves as the metadata reader, so its answers are those in the map.
        return hasReader ? S_OK : WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT, IWICColorContext**, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource**) override { return E_NOTIMPL; }
    // IWICMetadataQueryReader
    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLocation(UINT, WCHAR*, UINT*) override { return E_NOTIMPL; }
    // Looks a name up exactly, with no case folding or alias, so each case has to use the exact
    // name the program asks for.
    HRESULT STDMETHODCALLTYPE GetMetadataByName(LPCWSTR name, PROPVARIANT* value) override {
        const auto found = answers.find(name);
        if (found == answers.end()) return WINCODEC_ERR_PROPERTYNOTFOUND;
        *value = found->second;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEnumerator(IEnumString**) override { return E_NOTIMPL; }
};

// Builds a numeric PROPVARIANT. VT_UI2 fills uiVal; any other type fills lVal, which is used for
// the VT_I4 case and for the VT_BOOL case that must not count as a number.
PROPVARIANT shortValue(VARTYPE type, int value) {
    PROPVARIANT v;
    PropVariantInit(&v);
    v.vt = type;
    if (type == VT_UI2) v.uiVal = static_cast<USHORT>(value);
    else v.lVal = value;
    return v;
}

// Values outside 1 to 8 (0 and 9) count as no turn. The "then one" case shows that after such a
// value the next property is still consulted, which gives 7.
TEST(ReportedOrientation, IsTheCodecsPhotoOrHeifPropertyWhenItIsATurn) {
    struct Case {
        const char* what;
        std::map<std::wstring, PROPVARIANT> answers;
        int expected;
    };
    // Each case gives the frame only the listed names; every other name the program asks for
    // returns WINCODEC_ERR_PROPERTYNOTFOUND.
    const Case cases[] = {
        {"the photo property", {{L"System.Photo.Orientation", shortValue(VT_UI2, 6)}}, 6},
        {"the HEIF decoder's property", {{L"/heifProps/Orientation", shortValue(VT_UI2, 8)}}, 8},
        {"the HEIF decoder's property by number", {{L"/heifProps/{ushort=1}", shortValue(VT_UI2, 3)}}, 3},
        {"as a long", {{L"/heifProps/Orientation", shortValue(VT_I4, 5)}}, 5},
        {"nothing said", {}, 1},
        {"no such turn", {{L"System.Photo.Orientation", shortValue(VT_UI2, 9)}}, 1},
        {"no such turn, then one", {{L"System.Photo.Orientation", shortValue(VT_UI2, 0)},
                                    {L"/heifProps/Orientation", shortValue(VT_UI2, 7)}}, 7},
        {"not a number", {{L"System.Photo.Orientation", shortValue(VT_BOOL, 6)}}, 1},
    };
    for (const Case& c : cases) {
        // A fresh frame for each case, so no answer carries over.
        ReportingFrame frame;
        frame.answers = c.answers;
        EXPECT_EQ(pictures::reportedOrientation(frame), c.expected) << c.what;
    }
    // The reader is missing even though answers holds a valid 6, so 1 proves that the program
    // gives up when it has no reader.
    ReportingFrame silent;
    silent.hasReader = false;
    silent.answers = {{L"System.Photo.Orientation", shortValue(VT_UI2, 6)}};
    EXPECT_EQ(pictures::reportedOrientation(silent), 1) << "a frame without metadata";
}

// The HEIF codec a Windows system may have and Wine has not, standing in
// the system's imaging component for the program: its coded picture is the
// file's mdat as plain red, green, blue samples. As the real one may, it
// either reports the file's turn (irot) for the program to carry out, or
// carries it out itself and reports none.
class HeifFrame : public ReportingFrame {
public:
    // width and height are as the frame gives them, which are swapped when the decoder carried out
    // the turn; bgra always holds width * height * 4 bytes.
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> bgra;  // top-down, as the frame gives its pixels

    // Casting to IWICBitmapFrameDecode picks one of the two IUnknown bases, so every interface
    // asked for resolves to the same pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IWICBitmapSource) ||
            IsEqualIID(iid, IID_IWICBitmapFrameDecode)) {
            *out = static_cast<IWICBitmapFrameDecode*>(this);
            return S_OK;
        }
        return ReportingFrame::QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE GetSize(UINT* w, UINT* h) override {
        *w = width;
        *h = height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        *format = GUID_WICPixelFormat32bppBGRA;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        *x = *y = 96;
        return S_OK;
    }
    // A null rect means the whole frame, as WIC callers may pass it.
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* out) override {
        const WICRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
        const WICRect r = rect ? *rect : all;
        // Rejects any rectangle that reaches outside the frame before a byte is copied.
        if (r.X < 0 || r.Y < 0 || r.X + r.Width > INT(width) || r.Y + r.Height > INT(height)) return E_INVALIDARG;
        const UINT rowBytes = UINT(r.Width) * 4;
        // The buffer must cover every full stride but the last row, which needs only its pixels:
        // for the whole 5 x 3 frame with stride 20 that is 20*2 + 20 = 60 bytes.
        if (r.Height > 0 && (stride < rowBytes || size < stride * UINT(r.Height - 1) + rowBytes)) return E_INVALIDARG;
        for (int y = 0; y < r.Height; ++y)
            std::copy_n(bgra.data() + (std::size_t(r.Y + y) * width + r.X) * 4, rowBytes, out + std::size_t(y) * stride);
        return S_OK;
    }
};

class HeifDecoder : public IWICBitmapDecoder {
public:
    // turnsItself chooses whether Initialize carries out the file's turn on the pixels or only
    // reports it as metadata.
    explicit HeifDecoder(bool turnsItself) : turnsItself_(turnsItself) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IWICBitmapDecoder) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // the factory owns its decoders
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE QueryCapability(IStream*, DWORD*) override { return E_NOTIMPL; }
    // Parses only the boxes that heifFile writes, read from the stream the factory sniffed.
    HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, WICDecodeOptions) override {
        std::string file;
        char buffer[4096];
        ULONG got = 0;
        // Starts from the first byte, whatever position the stream was left at.
        if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr))) return E_FAIL;
        // Reads 4096-byte chunks until a short read, which ends the file: a 60-byte file is taken
        // in one read of 60 bytes.
        do {
            if (FAILED(stream->Read(buffer, sizeof buffer, &got))) return WINCODEC_ERR_STREAMREAD;
            file.append(buffer, got);
        } while (got == sizeof buffer);
        // Reads a big-endian value at a byte offset within file.
        auto be32 = [&](std::size_t at) {
            return std::uint32_t(std::uint8_t(file[at])) << 24 | std::uint32_t(std::uint8_t(file[at + 1])) << 16 |
                   std::uint32_t(std::uint8_t(file[at + 2])) << 8 | std::uint8_t(file[at + 3]);
        };
        // Finds the first occurrence of each box type. In heifFile's layout the type sits 4 bytes
        // into its box, so its body starts 4 bytes after the match.
        const std::size_t ispe = file.find("ispe"), irot = file.find("irot"), mdat = file.find("mdat");
        if (ispe == std::string::npos || mdat == std::string::npos) return WINCODEC_ERR_BADHEADER;
        // ispe + 8 skips the type and the 4-byte version and flags, so width and height follow.
        const std::uint32_t w = be32(ispe + 8), h = be32(ispe + 12);
        // The coded picture after mdat must be exactly w*h*3 bytes: 45 for the 5 x 3 test picture.
        // "a few bytes" for a 70000 x 50000 file would fail here, had it reached this decoder.
        if (file.size() - (mdat + 4) != std::size_t{w} * h * 3) return WINCODEC_ERR_BADIMAGE;
        // Maps the count of quarter turns to Exif orientation: 0 to 1, 1 to 8, 2 to 3 and 3 to 6,
        // the same table the HEIF turn test expects.
        static constexpr int kTurns[4] = {1, 8, 3, 6};  // quarter turns anticlockwise, as Exif numbers them
        // irot + 4 is the single body byte; only its lowest two bits are used.
        const int orientation = irot == std::string::npos ? 1 : kTurns[file[irot + 4] & 3];
        // Sides swap only when the decoder turns the picture itself; a reported turn leaves the
        // frame as stored.
        const bool swap = turnsItself_ && pictures::swapsSides(orientation);
        frame_.width = swap ? h : w;
        frame_.height = swap ? w : h;
        frame_.bgra.assign(std::size_t{w} * h * 4, 0);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                // When turning itself, each stored pixel goes where the turn puts it; otherwise it
                // stays at its stored place.
                const pictures::Point to =
                    turnsItself_ ? pictures::turnedPoint(orientation, x, y, w, h) : pictures::Point{x, y};
                const char* rgb = file.data() + mdat + 4 + (std::size_t{y} * w + x) * 3;
                // The destination row uses frame_.width, the width after any swap; mdat's RGB is
                // stored as BGRA with full alpha.
                std::uint8_t* bgra = frame_.bgra.data() + (std::size_t{to.y} * frame_.width + to.x) * 4;
                bgra[0] = std::uint8_t(rgb[2]);
                bgra[1] = std::uint8_t(rgb[1]);
                bgra[2] = std::uint8_t(rgb[0]);
                bgra[3] = 255;
            }
        // Only a decoder that left the pixels as stored reports the turn, under the numbered HEIF
        // property name; one that turned them reports nothing, so the program does not turn them
        // twice.
        if (!turnsItself_) frame_.answers = {{L"/heifProps/{ushort=1}", shortValue(VT_UI2, orientation)}};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID* format) override {
        *format = GUID_ContainerFormatHeif;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDecoderInfo(IWICBitmapDecoderInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader**) override {
        return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    HRESULT STDMETHODCALLTYPE GetPreview(IWICBitmapSource**) override { return WINCODEC_ERR_UNSUPPORTEDOPERATION; }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT, IWICColorContext**, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource**) override { return WINCODEC_ERR_CODECNOTHUMBNAIL; }
    HRESULT STDMETHODCALLTYPE GetFrameCount(UINT* count) override {
        *count = 1;
        return S_OK;
    }
    // There is a single frame. The pointer to the member frame is handed out without counting,
    // since the decoder owns it.
    HRESULT STDMETHODCALLTYPE GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
        if (index != 0) return WINCODEC_ERR_FRAMEMISSING;
        *frame = &frame_;
        return S_OK;
    }

private:
    bool turnsItself_;
    HeifFrame frame_;
};

// The system's imaging component with the HEIF codec installed or not; every
// other format goes to the real component. It counts the decoders asked of it.
class HeifCodecFactory : public IWICImagingFactory {
public:
    // installed false makes every HEIF request fail as if no codec were registered; turnsItself is
    // passed to each new decoder.
    bool installed = true;
    bool turnsItself = false;
    // Counts requests by stream and by container alike, HEIF or not.
    int decodersAsked = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IWICImagingFactory) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // the test owns it
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Sniffs the first 12 bytes for "ftypheic" at offset 4; shorter or other files go to the real
    // component.
    HRESULT STDMETHODCALLTYPE CreateDecoderFromStream(IStream* stream, const GUID* vendor, WICDecodeOptions options,
                                                      IWICBitmapDecoder** out) override {
        ++decodersAsked;
        char head[12] = {};
        ULONG got = 0;
        // The stream is rewound before and after sniffing, so whichever decoder takes it reads
        // from the first byte.
        stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        stream->Read(head, sizeof head, &got);
        stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        if (got < sizeof head || std::string(head + 4, 8) != "ftypheic")
            return real_.get()->CreateDecoderFromStream(stream, vendor, options, out);
        // The error returned when no HEIF codec is installed; the tests expect the program to
        // report it as the missing HEIF codec.
        if (!installed) return WINCODEC_ERR_COMPONENTNOTFOUND;
        // Decoders are kept in decoders_ until the factory is destroyed, so the pointers the
        // program holds stay valid even though Release frees nothing.
        decoders_.push_back(std::make_unique<HeifDecoder>(turnsItself));
        const HRESULT hr = decoders_.back()->Initialize(stream, options);
        *out = SUCCEEDED(hr) ? decoders_.back().get() : nullptr;
        return hr;
    }
    // By container, a HEIF decoder is returned uninitialised; the program must call Initialize
    // with the stream itself.
    HRESULT STDMETHODCALLTYPE CreateDecoder(REFGUID container, const GUID* vendor, IWICBitmapDecoder** out) override {
        ++decodersAsked;
        if (!IsEqualGUID(container, GUID_ContainerFormatHeif))
            return real_.get()->CreateDecoder(container, vendor, out);
        if (!installed) return WINCODEC_ERR_COMPONENTNOTFOUND;
        decoders_.push_back(std::make_unique<HeifDecoder>(turnsItself));
        *out = decoders_.back().get();
        return S_OK;
    }
    // Format converters and scalers come from the real component, so the program's conversion and
    // scaling run as usual on HEIF frames too.
    HRESULT STDMETHODCALLTYPE CreateFormatConverter(IWICFormatConverter** out) override {
        return real_.get()->CreateFormatConverter(out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapScaler(IWICBitmapScaler** out) override {
        return real_.get()->CreateBitmapScaler(out);
    }
    // Not what the program asks for.
    HRESULT STDMETHODCALLTYPE CreateDecoderFromFilename(LPCWSTR, const GUID*, DWORD, WICDecodeOptions,
                                                        IWICBitmapDecoder**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateDecoderFromFileHandle(ULONG_PTR, const GUID*, WICDecodeOptions,
                                                          IWICBitmapDecoder**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateComponentInfo(REFCLSID, IWICComponentInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateEncoder(REFGUID, const GUID*, IWICBitmapEncoder**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreatePalette(IWICPalette**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapClipper(IWICBitmapClipper**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapFlipRotator(IWICBitmapFlipRotator**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateStream(IWICStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateColorContext(IWICColorContext**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateColorTransformer(IWICColorTransform**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmap(UINT, UINT, REFWICPixelFormatGUID, WICBitmapCreateCacheOption,
                                           IWICBitmap**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromSource(IWICBitmapSource*, WICBitmapCreateCacheOption,
                                                     IWICBitmap**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromSourceRect(IWICBitmapSource*, UINT, UINT, UINT, UINT,
                                                         IWICBitmap**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromMemory(UINT, UINT, REFWICPixelFormatGUID, UINT, UINT, BYTE*,
                                                     IWICBitmap**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromHBITMAP(HBITMAP, HPALETTE, WICBitmapAlphaChannelOption,
                                                      IWICBitmap**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromHICON(HICON, IWICBitmap**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateComponentEnumerator(DWORD, DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateFastMetadataEncoderFromDecoder(IWICBitmapDecoder*,
                                                                   IWICFastMetadataEncoder**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateFastMetadataEncoderFromFrameDecode(IWICBitmapFrameDecode*,
                                                                       IWICFastMetadataEncoder**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateQueryWriter(REFGUID, const GUID*, IWICMetadataQueryWriter**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateQueryWriterFromReader(IWICMetadataQueryReader*, const GUID*,
                                                          IWICMetadataQueryWriter**) override {
        return E_NOTIMPL;
    }

private:
    // Created when the factory is built, from the real services rather than the installed test
    // services, so forwarded calls cannot come back to this factory.
    platform::ComRef<IWICImagingFactory> real_ = platform::RealServices().imagingFactory();
    std::vector<std::unique_ptr<HeifDecoder>> decoders_;
};

// The test picture as a HEIF turned by irot.
std::string heifOfTestPicture(int irot) {
    // The 5 x 3 picture's 45 RGB bytes become mdat, which the test decoder reads as its pixels.
    const Bytes rgb = rgbSamples(false, 1);
    return heifFile(kW, kH, irot, std::string(rgb.begin(), rgb.end()));
}

// A HEIF tagged to turn is previewed and applied as it is seen, whether the
// system's codec turns it or reports the turn.
TEST_F(SystemFormatTurns, AHeifTaggedToTurnIsPreviewedAndAppliedTurnedThroughTheSystemsCodec) {
    // Both decoder behaviours are tried with no irot and with each of the four quarter turns.
    for (const bool turnsItself : {false, true})
        for (const int irot : {-1, 0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(turnsItself ? "the codec turns it" : "the codec reports the turn") +
                         ", irot " + std::to_string(irot));
            // A new factory for each case, so decodersAsked starts at 0 and no decoder is shared
            // between cases.
            HeifCodecFactory codecs;
            codecs.turnsItself = turnsItself;
            // The factory lives on this loop's stack, so services.codecs is cleared at the end of
            // each pass before the factory is destroyed.
            services.codecs = &codecs;
            const std::string path =
                pictures.file("photo" + std::to_string(irot + 1) + (turnsItself ? "t" : "r") + ".heic");
            writeFile(path, heifOfTestPicture(irot));
            // Without irot the expected orientation is 1; otherwise it is irot's quarter turns
            // mapped as in the decoder: 1 to 8, 2 to 3, 3 to 6.
            expectPreviewedAndAppliedTurned(path, irot < 0 ? 1 : std::array<int, 4>{1, 8, 3, 6}[irot]);
            // Previewing and applying each ask for exactly one decoder, so the program must not
            // ask twice, for example once to read the turn and once for the pixels.
            EXPECT_EQ(codecs.decodersAsked, 2) << "one decoder for the preview, one for the bitmap";
            services.codecs = nullptr;
        }
}

// Without the system's HEIF codec a HEIF names the codec that is missing;
// one that says a size no bitmap can hold is refused before the system's
// imaging component is asked for anything.
TEST_F(SystemFormatFailures, AHeifNeedsTheSystemsCodecAndAPossibleSize) {
    writeFile(bitmap, "old");
    HeifCodecFactory codecs;
    services.codecs = &codecs;
    const std::string photo = pictures.file("photo.heic");
    writeFile(photo, heifOfTestPicture(1));
    // With the codec missing, both the preview and the bitmap must fail with the message naming
    // the format.
    codecs.installed = false;
    const std::string missing = "photo.heic cannot be read: this system has no HEIF codec";
    EXPECT_EQ(message([&] { pictures::loadPreviewPicture(photo); }), missing);
    EXPECT_EQ(message([&] { pictures::applyWallpaper(photo); }), missing);

    codecs.installed = true;
    // Counters are reset so the checks below count only what the huge file caused.
    codecs.decodersAsked = 0;
    services.factoriesMade = 0;
    const std::string huge = pictures.file("huge.heic");
    // Only "a few bytes" follow as mdat, so the file can be refused only from the size its header
    // declares, turned by irot 1 to read 50000 x 70000.
    writeFile(huge, heifFile(70000, 50000, 1, "a few bytes"));
    const std::string tooLarge = "The picture huge.heic is too large (50000 x 70000 pixels)";
    EXPECT_EQ(message([&] { pictures::loadPreviewPicture(huge); }), tooLarge);
    EXPECT_EQ(message([&] { pictures::applyWallpaper(huge); }), tooLarge);
    // Zero decoders and zero imaging factories show that the size check runs on the file's own
    // header, before the system's imaging component is involved.
    EXPECT_EQ(codecs.decodersAsked, 0);
    EXPECT_EQ(services.factoriesMade, 0);
    EXPECT_EQ(readFile(bitmap), "old");
    EXPECT_TRUE(services.wallpapers.empty());
    // Cleared before the factory on this stack goes away.
    services.codecs = nullptr;
}

TEST_F(SystemFormatFailures, AFileThatCannotBeOpenedIsNamed) {
    const std::string path = pictures.file("locked.png");
    const Bytes png = support::makePng({kW, kH, 8, 2, rgbSamples(false, 1), {}, {}});
    writeFile(path, std::string(png.begin(), png.end()));
    // Share mode 0 keeps the file open exclusively while lock lives, so the program's open fails
    // and must name the full path.
    const platform::KernelHandle lock(
        CreateFileW(widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    EXPECT_EQ(message([&] { pictures::loadPreviewPicture(path); }), "Cannot open file " + path);
    EXPECT_EQ(message([&] { pictures::applyWallpaper(path); }), "Cannot open file " + path);
}

}  // namespace
