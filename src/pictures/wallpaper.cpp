#include "pictures/wallpaper.h"

#include "pictures/core/jpeg_convert.h"
#include "pictures/core/picture_files.h"
#include "pictures/picture_file.h"
#include "pictures/system_picture.h"
#include "platform/core/paths.h"
#include "platform/process.h"
#include "platform/replacing_file.h"
#include "platform/services.h"
#include "ui/busy.h"

#include <cstdint>
#include <stdexcept>

namespace pictures {

using platform::services;

namespace {

std::runtime_error cannotCreate(const std::string& target) {
    return std::runtime_error("Cannot create file " + target);
}

// The bitmap's temporary file as a conversion writes it: made at the first
// write, so a JPEG rejected by its header leaves no trace. The first write
// (the header) comes on the GUI thread, the pixel bands on the conversion's
// writer thread; a turned photo's blocks are read back on the GUI thread.
class BitmapSink : public RandomAccessSink {
public:
    explicit BitmapSink(platform::ReplacingFile& file) : file_(file) {}

    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (!file_.created() && !file_.create()) throw cannotCreate(file_.target());
        if (!file_.writeAt(offset, data, size)) throw std::runtime_error("Stream write error");
    }
    bool readsBack() const override { return true; }
    void readAt(std::uint64_t offset, void* data, std::size_t size) override {
        if (!file_.readAt(offset, data, size)) throw std::runtime_error("Stream read error");
    }

    // The whole bitmap is in the temporary file, and on the disk.
    void finish() {
        if (!file_.created()) throw cannotCreate(file_.target());
        if (!file_.finish()) throw std::runtime_error("Stream write error");
    }

private:
    platform::ReplacingFile& file_;
};

// The JPEG branch: the source decoded into the temporary file.
void convertInto(platform::ReplacingFile& file, const std::string& source, bool quantizeColour) {
    // A picture that takes long shows the wait cursor and keeps the windows drawn.
    ui::BusyWork busy;
    ConvertOptions options;
    options.quantizeColour = quantizeColour;
    options.onProgress = [&busy] { busy.tick(); };
    // A bitmap the disk cannot take is refused at once, not after minutes of
    // decoding; the new file is written beside the old one, so all of it must
    // fit. Only the header is read for that.
    PictureFile header(source);
    if (bitmapFileSize(header, options) > services().freeDiskSpace(platform::exeFolder(file.target())))
        throw std::runtime_error("Stream write error");
    PictureFile picture(source);
    BitmapSink sink(file);
    jpegToBmp(picture, sink, options);
    sink.finish();
}

// The branch of the other formats: the picture written band by band into
// the temporary file, with the wait cursor as for a JPEG.
void convertSystemPictureInto(platform::ReplacingFile& file, const std::string& source) {
    ui::BusyWork busy;
    BitmapSink sink(file);
    const std::uint64_t freeSpace = services().freeDiskSpace(platform::exeFolder(file.target()));
    convertSystemPicture(
        source, sink, [freeSpace](std::uint64_t size) { return size <= freeSpace; }, [&busy] { busy.tick(); });
    sink.finish();
}

}  // namespace

std::string wallpaperBmpPath() { return platform::exePath() + "murvane.bmp"; }

void writeJpegAsBitmap(const std::string& source, const std::string& target, bool quantizeColour) {
    platform::ReplacingFile file(services(), target);
    convertInto(file, source, quantizeColour);
    if (!file.commit()) throw cannotCreate(target);
}

// In the copy branch failures go unreported: the system is then pointed at
// whatever bitmap is already there.
WallpaperBitmap::WallpaperBitmap(const std::string& source, const std::string& target) : file_(services(), target) {
    if (previewKind(source) == PictureKind::System) {
        convertSystemPictureInto(file_, source);
        converted_ = true;
    } else if (!wallpaperCopiesFile(source)) {
        convertInto(file_, source, services().displayBitsPerPixel() <= 8);
        converted_ = true;
    } else {
        file_.copyFrom(source);
    }
}

void WallpaperBitmap::commit() {
    if (!file_.commit() && converted_) throw cannotCreate(file_.target());
}

void applyWallpaper(const std::string& sourcePath) {
    if (!platform::isExistingFile(sourcePath)) return;
    const std::string bitmap = wallpaperBmpPath();
    WallpaperBitmap(sourcePath, bitmap).commit();
    services().setDeskWallpaper(bitmap);
    recordWallpaper(bitmap);
}

void recordWallpaper(const std::string& bitmap) {
    if (services().regWriteString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "Wallpaper", bitmap,
                                  true, false) != platform::RegResult::Done)
        throw std::runtime_error("Failed to set data for 'Wallpaper'");
}

}  // namespace pictures
