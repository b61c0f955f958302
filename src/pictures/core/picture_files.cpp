#include "pictures/core/picture_files.h"

#include "pictures/core/size_text.h"
#include "platform/core/ascii_text.h"
#include "platform/core/paths.h"

namespace pictures {

using platform::fileExtension;

PictureKind previewKind(const std::string& path) {
    const std::string ext = lowerAscii(fileExtension(path));
    if (ext == ".bmp") return PictureKind::Bitmap;
    if (ext == ".jpg" || ext == ".jpeg") return PictureKind::Jpeg;
    for (const char* system : {".png", ".gif", ".tif", ".tiff", ".webp", ".heic", ".jxr"})
        if (ext == system) return PictureKind::System;
    return PictureKind::Unknown;
}

std::string unknownExtensionMessage(const std::string& path) {
    std::string ext = fileExtension(path);
    if (!ext.empty()) ext.erase(0, 1);
    return "Unknown picture file extension (." + ext + ")";
}

bool wallpaperCopiesFile(const std::string& path) { return lowerAscii(fileExtension(path)) == ".bmp"; }

std::string previewCaption(const std::string& title, const std::string& fileName) {
    return title + "  -  " + fileName;
}

std::string dimensionsPanelText(int width, int height) {
    return " Размер (Ш х В):  " + std::to_string(width) + " x " + std::to_string(height);
}

std::string sizePanelText(std::optional<std::uint64_t> bytes, const std::string& decimalSeparator) {
    return " Размер (Kb):  " + (bytes ? formatSizeKb(*bytes, decimalSeparator) : std::string("???"));
}

}  // namespace pictures
