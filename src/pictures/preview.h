// The preview of the selected picture: the picture fitted into the box of
// 200 x 150 beside the lists, its file name in the window caption and its
// sizes in the status bar.
#pragma once

#include "pictures/core/fit.h"
#include "pictures/core/preview_image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class Wnd;
class PictureView;
class Label;
class StatusBar;
}  // namespace ui

namespace pictures {

// Reads the picture at path and decodes it for a preview box of that size, by
// its extension: ".bmp" as a bitmap, ".jpg" and ".jpeg" as JPEG (at the
// smallest scale that still covers the box), PNG, GIF, TIFF and the others
// through the system's codecs; header first and keeping only the picture at
// the size it is shown. Errors carry the user's message.
PreviewImage loadPreviewPicture(const std::string& path, const PreviewBox& box = kPreviewBox);

// The preview box in device pixels of the window: kPreviewBox at its DPI.
PreviewBox previewBoxOf(const ui::Wnd& window);

// Places the picture that image holds in the window's preview box again (after
// a change of the window's DPI). Nothing happens while it holds none.
void placePreview(const ui::Wnd& window, ui::PictureView& image);

// The size of the entry named name in the current directory, of whatever kind;
// nothing when the search finds none.
std::optional<std::uint64_t> sizeInCurrentDirectory(const std::string& name);

// The controls the preview refresh works on.
struct PreviewTargets {
    ui::Wnd& window;          // its caption names the picture
    ui::PictureView& image;   // Image1
    ui::Label& placeholder;   // Lab_Prosm
    ui::StatusBar& status;    // SBar1: panel 2 the file size, panel 4 the pixel size
};

// The preview refresh for the picture at path. An empty path or one that names
// no file changes nothing. A picture that cannot be loaded leaves the box empty
// and the caption and panels as they were, and raises its message. The
// picture the view already shows, from the same file of the same size, in the
// same box over the same desktop colour, is not decoded again.
// The file size is looked up by the bare name in the current directory, which
// the browser keeps on the listed folder; sizeWhereItIs: at path itself (a
// picture of a sub-folder, shown by a change).
void refreshPreview(const std::string& path, const PreviewTargets& targets, bool sizeWhereItIs = false);

}  // namespace pictures
