/*
 * Shows the selected picture in the preview box. It loads the picture by its kind, fits it into
 * the box scaled for the window's DPI, and writes the caption, the accessible name and the status
 * panels. A file-level Shown holds the inputs of the last successful refresh, so an identical
 * refresh skips decoding.
 */
#include "pictures/preview.h"

#include "pictures/core/bmp_reader.h"
#include "pictures/core/jpeg_convert.h"
#include "pictures/core/jpeg_preview.h"
#include "pictures/core/picture_files.h"
#include "pictures/picture_file.h"
#include "pictures/system_picture.h"
#include "platform/core/paths.h"
#include "platform/services.h"
#include "ui/application.h"
#include "ui/label.h"
#include "ui/picture_view.h"
#include "ui/status_bar.h"

#include <stdexcept>
#include <vector>

namespace pictures {
namespace {

using platform::services;

constexpr int kSizePanel = 2;
constexpr int kDimensionsPanel = 4;

// What the picture view shows: the list binds both its click and its change
// to the refresh, so one click asks for the same preview twice.
struct Shown {
    // Compared by address, so a different view never matches.
    const ui::PictureView* image = nullptr;
    std::string path;
    std::optional<std::uint64_t> size;
    PreviewBox box;
    // Part of the key because the system previews paint transparency over this colour.
    std::uint32_t desktop = 0;

    bool operator==(const Shown& o) const {
        return image == o.image && path == o.path && size == o.size && box.left == o.box.left &&
               box.top == o.box.top && box.width == o.box.width && box.height == o.box.height &&
               desktop == o.desktop;
    }
};
Shown shown;

}  // namespace

PreviewBox previewBoxOf(const ui::Wnd& window) {
    // The inside of the frame Bevel1, scaled as the frame is.
    return {window.scale(kPreviewBox.left), window.scale(kPreviewBox.top), window.scale(kPreviewBox.width),
            window.scale(kPreviewBox.height)};
}

void placePreview(const ui::Wnd& window, ui::PictureView& image) {
    if (image.empty()) return;
    const Fit fit = fitPreview(image.pictureWidth(), image.pictureHeight(), previewBoxOf(window));
    // Auto-size is switched off while the new bounds are set. It is turned back on only when the
    // fit is not stretched.
    image.setAutoSize(false);
    image.setBounds(fit.left, fit.top, fit.width, fit.height);
    image.setStretch(fit.stretch);
    image.setAutoSize(!fit.stretch);
}

PreviewImage loadPreviewPicture(const std::string& path, const PreviewBox& box) {
    const PictureKind kind = previewKind(path);
    if (kind == PictureKind::Unknown) throw std::runtime_error(unknownExtensionMessage(path));
    if (kind == PictureKind::System) return loadSystemPreview(path, box);
    // Unknown extensions throw before the file is opened, and system kinds open it themselves.
    // Bitmap and JPEG share this one PictureFile, and any kind not caught above is decoded as
    // JPEG.
    PictureFile file(path);
    if (kind == PictureKind::Bitmap) return loadBmpPreview(file, box.width, box.height);
    return decodeJpegPreview(file, box.width, box.height);
}

std::optional<std::uint64_t> sizeInCurrentDirectory(const std::string& name) {
    const std::vector<platform::FoundFile> found = services().findFiles(name);
    if (found.empty()) return std::nullopt;
    // When several entries match, only the first one's size is used.
    return found.front().size;
}

void refreshPreview(const std::string& path, const PreviewTargets& t, bool sizeWhereItIs) {
    // Checked before anything else, so a missing file leaves every control untouched.
    if (!platform::isExistingFile(path)) return;

    const PreviewBox box = previewBoxOf(t.window);
    const std::string name = platform::fileNamePart(path);
    const std::optional<std::uint64_t> fileSize = sizeInCurrentDirectory(sizeWhereItIs ? path : name);
    // The picture already shown, with nothing changed since, is not decoded
    // again; its texts are written anew.
    const Shown wanted{&t.image, path, fileSize, box, services().desktopColour()};
    // An empty view always decodes, even when the key matches.
    if (t.image.empty() || !(wanted == shown)) {
        // Cleared first: if loading throws below, the key stays empty and the next call decodes
        // again.
        shown = Shown{};
        t.image.clear();
        t.image.setBounds(box.left, box.top, box.width, box.height);
        t.image.setStretch(false);
        t.image.setAutoSize(true);

        // May throw the user's message. By then the view is already cleared and the placeholder is
        // not yet hidden.
        PreviewImage picture = loadPreviewPicture(path, box);
        // The picture keeps its own size (auto-size) unless it has to be scaled down.
        const Fit fit = fitPreview(picture.width, picture.height, box);
        if (fit.stretch) t.image.setAutoSize(false);
        t.image.setPicture(std::move(picture.info), std::move(picture.bits), picture.width, picture.height);
        t.placeholder.hide();
        t.image.setBounds(fit.left, fit.top, fit.width, fit.height);
        t.image.setStretch(fit.stretch);
    }
    // Read back from the view, so the texts are right in the cached case too, where nothing was
    // decoded.
    const int width = t.image.pictureWidth();
    const int height = t.image.pictureHeight();

    t.window.setText(previewCaption(ui::application().title(), name));
    t.image.setAccessibleName(name);
    t.status.setPanelText(kDimensionsPanel, dimensionsPanelText(width, height));
    t.status.setPanelText(kSizePanel, sizePanelText(fileSize, services().decimalSeparator()));
    shown = wanted;
}

}  // namespace pictures
