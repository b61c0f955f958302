/*
 * Decides from a path's extension alone how the preview and the wallpaper treat a file. It also
 * builds the preview's user-facing texts: the caption, the status panel texts, and the messages
 * for damaged, oversized or undecodable pictures. previewKind walks kPictureMask itself, so the
 * System kind follows whatever patterns the mask holds after its first kPatternsListingTwins.
 */
#include "pictures/core/picture_files.h"

#include "pictures/core/size_text.h"
#include "platform/core/ascii_text.h"
#include "platform/core/paths.h"

#include <algorithm>

namespace pictures {

using platform::fileExtension;

// ".bmp", ".jpg" and ".jpeg" are settled before the mask is scanned. ".jpe" is one of the mask's
// first four patterns (index 1), so the scan skips it and it comes out Unknown.
PictureKind previewKind(const std::string& path) {
    const std::string ext = lowerAscii(fileExtension(path));
    if (ext == ".bmp") return PictureKind::Bitmap;
    if (ext == ".jpg" || ext == ".jpeg") return PictureKind::Jpeg;
    // The patterns of the mask after the program's own four, "*.png" and on.
    const std::string mask = kPictureMask;
    std::size_t start = 0;
    // Each pass takes one pattern, from start up to the next ';'. For ".png", patterns 0 to 3 are
    // skipped and pattern 4, "*.png", equals "*" + ".png", giving System. A path without an
    // extension never gets System.
    for (std::size_t index = 0; start < mask.size(); ++index) {
        // For the last pattern find gives npos, which min turns into mask.size(). Then start
        // passes the end and the loop stops.
        const std::size_t end = std::min(mask.find(';', start), mask.size());
        if (index >= kPatternsListingTwins && !ext.empty() && mask.compare(start, end - start, "*" + ext) == 0)
            return PictureKind::System;
        start = end + 1;
    }
    return PictureKind::Unknown;
}

std::string unknownExtensionMessage(const std::string& path) {
    std::string ext = fileExtension(path);
    // The dot is dropped because the message writes its own "(.". A path without an extension
    // gives "(.)".
    if (!ext.empty()) ext.erase(0, 1);
    return "Unknown picture file extension (." + ext + ")";
}

// The extension is lower-cased first, so "PHOTO.BMP" is copied as well. Only ".bmp" is copied.
bool wallpaperCopiesFile(const std::string& path) { return lowerAscii(fileExtension(path)) == ".bmp"; }

std::string previewCaption(const std::string& title, const std::string& fileName) {
    return title + "  -  " + fileName;
}

std::string dimensionsPanelText(int width, int height) {
    return kDimensionsPanelLabel + std::to_string(width) + " x " + std::to_string(height);
}

std::string sizePanelText(std::optional<std::uint64_t> bytes, const std::string& decimalSeparator) {
    return kSizePanelLabel + (bytes ? formatSizeKb(*bytes, decimalSeparator) : std::string("???"));
}

}  // namespace pictures

namespace pictures {

using platform::fileNamePart;

std::string damagedPictureMessage(const std::string& path) {
    return "The picture " + fileNamePart(path) + " is damaged or cannot be read";
}

std::string tooLargePictureMessage(const std::string& path, std::uint32_t width, std::uint32_t height) {
    std::string text = "The picture " + fileNamePart(path) + " is too large";
    // The pixel size is added only when both dimensions are non-zero.
    if (width != 0 && height != 0) text += " (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
    return text;
}

std::string missingCodecMessage(const std::string& path) {
    // The extension is lower-cased, so ".HEIC" still names HEIF. Any extension not listed, such as
    // ".png", gives "picture codec".
    const std::string ext = lowerAscii(fileExtension(path));
    std::string format = "picture";
    if (ext == ".heic") format = "HEIF";
    else if (ext == ".jxr") format = "JPEG XR";
    else if (ext == ".tif" || ext == ".tiff") format = "TIFF";
    else if (ext == ".webp") format = "WebP";
    return fileNamePart(path) + " cannot be read: this system has no " + format + " codec";
}

}  // namespace pictures
