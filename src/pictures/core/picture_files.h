// The picture browser's own rules that need no window system: which files the
// picture list takes, how the preview and the wallpaper read a file by its
// extension, and the texts of the preview.
#pragma once

#include "platform/core/ascii_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pictures {

// The picture list's mask: patterns separated by semicolons, searched in order.
// The first four are the program's own from the start; a file they find twice
// is listed twice. The later ones, for the formats the system decodes, list
// only what no earlier pattern found (where the system also matches short
// 8.3 names, "*.tif" finds "photo.tiff" as well).
inline constexpr const char* kPictureMask = "*.jpg;*.jpe;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff;*.webp;*.heic;*.jxr";
inline constexpr std::size_t kPatternsListingTwins = 4;

using platform::lowerAscii;

// How the preview reads a file, by its extension regardless of letter case:
// ".bmp" as a bitmap, ".jpg" and ".jpeg" by libjpeg, the extensions of the
// mask's patterns after the first kPatternsListingTwins by the system's codecs
// (System), anything else not.
enum class PictureKind { Bitmap, Jpeg, System, Unknown };
PictureKind previewKind(const std::string& path);

// "Unknown picture file extension (.jpe)": the extension as written, without its dot.
std::string unknownExtensionMessage(const std::string& path);

// The messages of the formats added to JPEG and BMP, each naming the file:
// "The picture photo.png is damaged or cannot be read",
// "The picture photo.png is too large (40000 x 36000 pixels)" (the size left
// out when it is not known), and, for a file of a format no codec of the
// system reads, "photo.heic cannot be read: this system has no HEIF codec"
// (JPEG XR, TIFF likewise; "picture codec" for another extension).
std::string damagedPictureMessage(const std::string& path);
std::string tooLargePictureMessage(const std::string& path, std::uint32_t width, std::uint32_t height);
std::string missingCodecMessage(const std::string& path);

// The wallpaper takes a copy of a ".bmp" file (after lower-casing A-Z),
// converts a file of the kind System through the system's codecs and
// everything else as JPEG.
bool wallpaperCopiesFile(const std::string& path);

// The main window's caption while a picture is previewed: the application's
// title, then the file's name.
std::string previewCaption(const std::string& title, const std::string& fileName);

// The status panels' texts before a picture is previewed: the size's
// (panel 2) and the dimensions' (panel 4) labels, each followed by its figure.
inline constexpr const char* kSizePanelLabel = " Размер (Kb):  ";
inline constexpr const char* kDimensionsPanelLabel = " Размер (Ш х В):  ";

// Status panel 4: " Размер (Ш х В):  1920 x 1080".
std::string dimensionsPanelText(int width, int height);

// Status panel 2: the file size in kilobytes, or "???" when the file's size
// could not be looked up.
std::string sizePanelText(std::optional<std::uint64_t> bytes, const std::string& decimalSeparator);

}  // namespace pictures
