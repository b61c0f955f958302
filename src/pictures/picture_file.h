// A picture file on disk, read front to back a piece at a time through the
// services: the readers see its header before anything else of it is read.
#pragma once

#include "pictures/core/byte_source.h"
#include "platform/handles.h"

#include <cstdint>
#include <string>

namespace pictures {

class PictureFile : public ByteSource {
public:
    // Throws "Cannot open file <path>" when the file cannot be opened.
    explicit PictureFile(const std::string& path);

    std::uint64_t size() const override { return size_; }
    // Throws "Stream read error" when the system fails to read.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;
    void skip(std::uint64_t count) override;
    void rewind() override { position_ = 0; }

private:
    platform::KernelHandle file_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace pictures
