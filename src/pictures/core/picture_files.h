// The picture browser's own rules that need no window system: which files the
// picture list takes, how the preview and the wallpaper read a file by its
// extension, and the texts of the preview.
#pragma once

#include "platform/core/ascii_text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pictures {

// The picture list's mask: patterns separated by semicolons, searched in order.
inline constexpr const char* kPictureMask = "*.jpg;*.jpe;*.jpeg;*.bmp";

using text::lowerAscii;

// How the preview reads a file, by its extension regardless of letter case.
enum class PictureKind { Bitmap, Jpeg, Unknown };
PictureKind previewKind(const std::string& path);

// "Unknown picture file extension (.jpe)": the extension as written, without its dot.
std::string unknownExtensionMessage(const std::string& path);

// The wallpaper takes a copy of a ".bmp" file (after lower-casing A-Z) and
// converts everything else as JPEG.
bool wallpaperCopiesFile(const std::string& path);

// The main window's caption while a picture is previewed.
std::string previewCaption(const std::string& fileName);

// Status panel 4: " Размер (Ш х В):  1920 x 1080".
std::string dimensionsPanelText(int width, int height);

// Status panel 2: the file size in kilobytes, or "???" when the file's size
// could not be looked up.
std::string sizePanelText(std::optional<std::uint64_t> bytes, const std::string& decimalSeparator);

}  // namespace pictures
