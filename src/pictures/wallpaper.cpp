#include "pictures/wallpaper.h"

#include "app/main_form.h"

#include "pictures/core/browser_rules.h"
#include "pictures/core/jpeg_convert.h"
#include "platform/services.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pictures {
namespace {

using platform::services;

// The bitmap file as it is being written: a temporary file beside the target,
// made at the first write (so a JPEG rejected by its header leaves no trace),
// moved over the target by commit(), and removed if it never gets there.
class ReplacingFileSink : public RandomAccessSink {
public:
    explicit ReplacingFileSink(std::string target) : target_(std::move(target)), temp_(target_ + ".tmp") {}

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

    void commit() {
        if (!created_) throw cannotCreate();
        if (!services().closeFile(std::move(file_))) throw std::runtime_error("Stream write error");
        // A read-only bitmap is not to be overwritten, just as it could not be
        // opened for writing; the system's move does not refuse it everywhere.
        const DWORD attributes = services().fileAttributes(target_);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) throw cannotCreate();
        if (!services().replaceFile(temp_, target_)) throw cannotCreate();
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

}  // namespace

std::string exePath() { return exeFolder(services().exeFileName()); }

std::string wallpaperBmpPath() { return exePath() + "murvane.bmp"; }

void writeJpegAsBitmap(const std::string& source, const std::string& target, bool quantizeColour) {
    std::vector<std::uint8_t> data;
    if (!services().readFile(source, data)) throw std::runtime_error("Cannot open file " + source);
    ReplacingFileSink sink(target);
    ConvertOptions options;
    options.quantizeColour = quantizeColour;
    jpegToBmp(data.data(), data.size(), sink, options);
    sink.commit();
}

void applyWallpaper(const std::string& sourcePath) {
    if (!platform::isExistingFile(sourcePath)) return;
    const std::string bitmap = wallpaperBmpPath();
    if (wallpaperCopiesFile(sourcePath)) {
        // A failed copy goes unreported: the system is then pointed at whatever
        // bitmap is already there. The copy takes over the source's attributes;
        // a read-only one would block every later wallpaper, so it is cleared.
        if (services().copyFile(sourcePath, bitmap, false)) {
            const DWORD attributes = services().fileAttributes(bitmap);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
                const DWORD writable = attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
                services().setFileAttributes(bitmap, writable ? writable : FILE_ATTRIBUTE_NORMAL);
            }
        }
    } else {
        writeJpegAsBitmap(sourcePath, bitmap, services().displayBitsPerPixel() <= 8);
    }
    services().setDeskWallpaper(bitmap);
    if (!services().regWriteString(platform::RegRoot::CurrentUser, "Control Panel\\Desktop", "Wallpaper", bitmap,
                                   true, false))
        throw std::runtime_error("Failed to set data for 'Wallpaper'");
}

}  // namespace pictures

void TForm1::Pan_ChangClick(ui::Component*) { pictures::applyWallpaper(FLBox.selectedPath()); }
