// Pictures read through the Windows Imaging Component: PNG, GIF, TIFF, ICO,
// JPEG XR, and whatever other codecs the system has (WebP, HEIF).
#pragma once

#include "pictures/core/bgra_bitmap.h"
#include "pictures/core/fit.h"
#include "pictures/core/preview_image.h"
#include "platform/handles.h"

#include <cstdint>
#include <string>

struct IWICImagingFactory;
struct IWICBitmapSource;
struct IStream;

namespace pictures {

// The first frame of a picture file (the first picture of an animated GIF) as
// blue, green, red, alpha rows. The file is read through the services; a
// size its header declares (TIFF) is checked before a codec is made; rows are
// decoded as they are asked for. Errors: "Cannot open file %s" and the
// services' read errors as they come, the missing-codec message when no codec
// of the system takes the file, PictureDamaged when the codec cannot decode
// it, and PictureTooLarge for a picture too large to decode (checked before
// decoding).
class WicPicture : public BgraRows {
public:
    explicit WicPicture(const std::string& path);
    ~WicPicture() override;
    WicPicture(const WicPicture&) = delete;
    WicPicture& operator=(const WicPicture&) = delete;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    void read(std::uint32_t top, std::uint32_t count, std::uint8_t* bgra) override;

    // The whole picture scaled to width x height (nearest pixel), top-down.
    std::vector<std::uint8_t> scaled(std::uint32_t width, std::uint32_t height);

private:
    [[noreturn]] void fail(long result) const;

    std::string path_;
    platform::ComRef<IStream> stream_;  // the file, read through the services
    platform::ComRef<IWICImagingFactory> factory_;
    platform::ComRef<IWICBitmapSource> pixels_;  // the frame, converted to BGRA
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// The preview of the picture at path, decoded at the size it is shown at in
// the box, its transparency over the desktop's background colour.
PreviewImage loadWicPreview(const std::string& path, const PreviewBox& box);

}  // namespace pictures
