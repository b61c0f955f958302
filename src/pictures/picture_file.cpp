/*
 * Reads a file in sequence through the platform services, keeping its own position against the
 * size reported when the file was opened.
 */
#include "pictures/picture_file.h"

#include "platform/services.h"

#include <algorithm>
#include <stdexcept>

namespace pictures {

PictureFile::PictureFile(const std::string& path) {
    file_ = platform::services().openFileForReading(path, size_);
    if (!file_) throw std::runtime_error("Cannot open file " + path);
}

std::size_t PictureFile::read(std::uint8_t* buffer, std::size_t count) {
    if (position_ >= size_) return 0;
    // The count is clamped to what remains, so a read never asks for bytes past the end. The
    // position then advances by the bytes actually got.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
    std::size_t got = 0;
    if (!platform::services().readFileAt(file_.get(), position_, buffer, count, got))
        throw std::runtime_error("Stream read error");
    position_ += got;
    return got;
}

void PictureFile::skip(std::uint64_t count) { position_ += std::min(count, size_ - std::min(position_, size_)); }

}  // namespace pictures
