// Pictures read through the Windows Imaging Component: TIFF, JPEG XR, HEIF,
// and whatever else no decoder linked into the program reads.
#pragma once

#include "pictures/core/bgra_bitmap.h"
#include "pictures/core/fit.h"
#include "pictures/core/preview_image.h"
#include "pictures/core/turned_bgra.h"
#include "platform/handles.h"

#include <cstdint>
#include <functional>
#include <string>

struct IWICImagingFactory;
struct IWICBitmapSource;
struct IWICBitmapFrameDecode;
struct IStream;

namespace pictures {

// The first frame of a picture file (the first picture of an animated GIF) as
// blue, green, red, alpha pixels, any rectangle of it. The file is read
// through the services; a size its header declares (TIFF, JPEG XR, HEIF) is
// checked before a codec is made; pixels are decoded as they are asked for.
// Errors: "Cannot open file %s" and the services' read errors as they come,
// the missing-codec message when no codec of the system takes the file,
// PictureDamaged when the codec cannot decode it, and PictureTooLarge for a
// picture too large to decode (checked before decoding).
class WicPicture : public BgraRects {
public:
    explicit WicPicture(const std::string& path);
    ~WicPicture() override;
    WicPicture(const WicPicture&) = delete;
    WicPicture& operator=(const WicPicture&) = delete;

    // As stored, before the orientation.
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // How the stored pixels are turned to be seen (Exif's numbering): the
    // header's Orientation for a TIFF or a JPEG XR, read by this program;
    // for a HEIF (whose decoder may turn the pixels itself) and the formats
    // this program does not read, what the codec reports for the frame.
    int orientation() const { return orientation_; }

    void readRect(std::uint32_t left, std::uint32_t top, std::uint32_t columns, std::uint32_t rows,
                  std::uint8_t* bgra) override;

    // The whole picture, as stored, scaled to width x height (nearest pixel),
    // top-down; progress runs after each few rows.
    std::vector<std::uint8_t> scaled(std::uint32_t width, std::uint32_t height,
                                     const std::function<void()>& progress = nullptr);

private:
    [[noreturn]] void fail(long result) const;

    std::string path_;
    platform::ComRef<IStream> stream_;  // the file, read through the services
    platform::ComRef<IWICImagingFactory> factory_;
    platform::ComRef<IWICBitmapSource> pixels_;  // the frame, converted to BGRA
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    int orientation_ = 1;
};

// The orientation a codec reports for a frame (System.Photo.Orientation, or
// the HEIF decoder's own property): 1 to 8, 1 when it reports none.
int reportedOrientation(IWICBitmapFrameDecode& frame);

// The preview of the picture at path, decoded at the size it is shown at in
// the box, as it is seen, its transparency over the desktop's background
// colour; progress runs after each few rows (the wait cursor).
PreviewImage loadWicPreview(const std::string& path, const PreviewBox& box,
                            const std::function<void()>& progress = nullptr);

}  // namespace pictures
