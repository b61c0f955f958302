#include "pictures/wallpaper.h"

#include "pictures/core/jpeg_convert.h"
#include "pictures/core/picture_files.h"
#include "pictures/picture_file.h"
#include "pictures/wic_picture.h"
#include "platform/core/paths.h"
#include "platform/process.h"
#include "platform/services.h"
#include "ui/busy.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace pictures {

using platform::services;

namespace {

std::string temporaryBeside(const std::string& target) { return target + ".tmp"; }

}  // namespace

// The bitmap file as it is being written: a temporary file beside the target,
// made at the first write (so a JPEG rejected by its header leaves no trace),
// moved over the target by commit(), and removed if it never gets there.
// The first write (the header) comes on the GUI thread, the pixel bands on the
// conversion's writer thread (platform/services.h says what that may call).
class ReplacingFileSink : public RandomAccessSink {
public:
    explicit ReplacingFileSink(std::string target) : target_(std::move(target)), temp_(temporaryBeside(target_)) {}

    ~ReplacingFileSink() override {
        file_.reset();  // closed before the temporary file can go
        if (created_ && !committed_) services().deleteFile(temp_);
    }

    ReplacingFileSink(const ReplacingFileSink&) = delete;
    ReplacingFileSink& operator=(const ReplacingFileSink&) = delete;

    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override {
        if (!created_) {
            file_ = services().createFile(temp_);
            if (!file_) throw cannotCreate();
            created_ = true;
        }
        if (!services().writeFileAt(file_.get(), offset, data, size)) throw std::runtime_error("Stream write error");
    }

    // The whole bitmap is in the temporary file.
    void finish() {
        if (!created_) throw cannotCreate();
        if (!services().closeFile(std::move(file_))) throw std::runtime_error("Stream write error");
    }

    void commit() {
        if (!platform::moveOverFile(temp_, target_)) throw cannotCreate();
        committed_ = true;
    }

private:
    std::runtime_error cannotCreate() const { return std::runtime_error("Cannot create file " + target_); }

    std::string target_;
    std::string temp_;
    platform::KernelHandle file_;
    bool created_ = false;
    bool committed_ = false;
};

namespace {

// The JPEG branch's temporary file: the source decoded into the sink.
std::unique_ptr<ReplacingFileSink> convertBeside(const std::string& source, const std::string& target,
                                                 bool quantizeColour) {
    // A picture that takes long shows the wait cursor and keeps the windows drawn.
    ui::BusyWork busy;
    ConvertOptions options;
    options.quantizeColour = quantizeColour;
    options.onProgress = [&busy] { busy.tick(); };
    // A bitmap the disk cannot take is refused at once, not after minutes of
    // decoding; the new file is written beside the old one, so all of it must
    // fit. Only the header is read for that.
    PictureFile header(source);
    if (bitmapFileSize(header, options) > services().freeDiskSpace(platform::exeFolder(target)))
        throw std::runtime_error("Stream write error");
    PictureFile file(source);
    auto sink = std::make_unique<ReplacingFileSink>(target);
    jpegToBmp(file, *sink, options);
    sink->finish();
    return sink;
}

// The branch of the formats the system decodes: the picture written band by
// band into the sink.
std::unique_ptr<ReplacingFileSink> convertSystemPictureBeside(const std::string& source, const std::string& target) {
    WicPicture picture(source);
    if (bgraBitmapFileSize(picture.width(), picture.height()) > services().freeDiskSpace(platform::exeFolder(target)))
        throw std::runtime_error("Stream write error");
    auto sink = std::make_unique<ReplacingFileSink>(target);
    bgraToBmp(picture.width(), picture.height(), picture, services().desktopColour(), *sink);
    sink->finish();
    return sink;
}

}  // namespace

std::string wallpaperBmpPath() { return platform::exePath() + "murvane.bmp"; }

void writeJpegAsBitmap(const std::string& source, const std::string& target, bool quantizeColour) {
    convertBeside(source, target, quantizeColour)->commit();
}

// In the copy branch failures go unreported: the system is then pointed at
// whatever bitmap is already there.
WallpaperBitmap::WallpaperBitmap(const std::string& source, std::string target) : target_(std::move(target)) {
    platform::removeLeftoverFile(temporaryBeside(target_));
    if (previewKind(source) == PictureKind::System) {
        converted_ = convertSystemPictureBeside(source, target_);
        return;
    }
    if (!wallpaperCopiesFile(source)) {
        converted_ = convertBeside(source, target_, services().displayBitsPerPixel() <= 8);
        return;
    }
    const std::string temp = temporaryBeside(target_);
    copied_ = services().copyFile(source, temp, false);
    // The copy takes over the source's attributes; a read-only one would
    // block every later wallpaper.
    if (copied_) services().setFileAttributes(temp, FILE_ATTRIBUTE_NORMAL);
}

WallpaperBitmap::~WallpaperBitmap() {
    if (!converted_ && !committed_) platform::removeLeftoverFile(temporaryBeside(target_));
}

void WallpaperBitmap::commit() {
    if (converted_) {
        converted_->commit();
        return;
    }
    committed_ = copied_ && platform::moveOverFile(temporaryBeside(target_), target_);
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
