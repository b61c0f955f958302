/*
 * Decodes the formats other than JPEG and BMP. It first tries the linked decoders on the file and
 * falls back to the system's codecs when they return no picture. The preview and the conversion
 * both run inside withMessages, which turns PictureDamaged and PictureTooLarge into runtime errors
 * with the user's text. For a picture too large, it reopens the file to read the size its header
 * declares.
 */
#include "pictures/system_picture.h"

#include "pictures/core/bgra_bitmap.h"
#include "pictures/core/decoded_rows.h"
#include "pictures/core/exif.h"
#include "pictures/core/linked_decoders.h"
#include "pictures/core/header_size.h"
#include "pictures/core/picture_files.h"
#include "pictures/core/turned_bgra.h"
#include "pictures/frame_pages.h"
#include "pictures/picture_file.h"
#include "pictures/wic_picture.h"
#include "platform/services.h"
#include "ui/busy.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace pictures {
namespace {

using platform::services;

// The size the file's header declares, for the message of a picture too large.
HeaderSize declaredSize(const std::string& path) {
    try {
        PictureFile file(path);
        // Only the first 64 KiB (65536 bytes) are read and searched for the declared size.
        std::vector<std::uint8_t> head(64 << 10);
        head.resize(file.read(head.data(), head.size()));
        if (const auto size = systemPictureSize(head.data(), head.size())) return *size;
    } catch (const std::exception&) {
    }
    // Any failure, an unreadable file included, yields a default HeaderSize, so the message is
    // still raised.
    return {};
}

// Runs work with the decoders' failures turned into the user's messages.
template <class Work>
auto withMessages(const std::string& path, Work work) {
    try {
        return work();
    } catch (const PictureDamaged&) {
        throw std::runtime_error(damagedPictureMessage(path));
    } catch (const PictureTooLarge&) {
        const HeaderSize size = declaredSize(path);
        // When the orientation swaps sides, width and height are exchanged. A header of 4000 x
        // 3000 turned a quarter is reported as 3000 x 4000.
        const bool turned = swapsSides(size.orientation);  // its size as it is seen
        throw std::runtime_error(
            tooLargePictureMessage(path, turned ? size.height : size.width, turned ? size.width : size.height));
    }
}

}  // namespace

PreviewImage loadSystemPreview(const std::string& path, const PreviewBox& box) {
    // Lives through the whole decode, so ticks from either decoding path reach it.
    ui::BusyWork busy;
    return withMessages(path, [&] {
        PictureFile file(path);
        if (const std::unique_ptr<DecodedPicture> picture = openLinkedPicture(file)) {
            picture->setProgress([&busy] { busy.tick(); });
            const int width = static_cast<int>(picture->width());
            const int height = static_cast<int>(picture->height());
            // The decoded size follows the box rather than the picture: sampled() produces only
            // dib's pixels.
            const FitSize dib = previewDibSize(width, height, box.width, box.height);
            const std::vector<std::uint8_t> bgra =
                picture->sampled(static_cast<std::uint32_t>(dib.width), static_cast<std::uint32_t>(dib.height));
            return bgraPreview(width, height, dib.width, dib.height, bgra.data(), services().desktopColour());
        }
        // Reached only when openLinkedPicture returned null.
        return loadWicPreview(path, box, [&busy] { busy.tick(); });
    });
}

ConvertResult convertSystemPicture(const std::string& path, RandomAccessSink& sink,
                                   const std::function<bool(std::uint64_t)>& fileFits,
                                   const std::function<void()>& onProgress) {
    return withMessages(path, [&] {
        const std::uint32_t background = services().desktopColour();
        PictureFile file(path);
        if (const std::unique_ptr<DecodedPicture> picture = openLinkedPicture(file)) {
            picture->setProgress(onProgress);
            // The bitmap size is checked before any pixel is decoded, with maxPixels passed into
            // the size calculation.
            if (!fileFits(bgraBitmapFileSize(picture->width(), picture->height(), picture->maxPixels())))
                throw std::runtime_error("Stream write error");
            // systemFrameMemory supplies the frame memory. Its PictureTooLarge, thrown when the
            // system cannot commit the pages, becomes the size message above.
            return picture->toBmp(background, sink, onProgress, systemFrameMemory);
        }
        WicPicture picture(path);
        // Rows are turned by the file's orientation, so the size checked and written is the size
        // as it is seen.
        TurnedBgraRows seen(picture, picture.width(), picture.height(), picture.orientation());
        if (!fileFits(bgraBitmapFileSize(seen.width(), seen.height()))) throw std::runtime_error("Stream write error");
        return bgraToBmp(seen.width(), seen.height(), seen, background, sink, onProgress);
    });
}

}  // namespace pictures
