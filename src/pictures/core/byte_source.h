// A picture file read front to back, a piece at a time: the readers look at
// the header first and never hold more of the file than they need.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pictures {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The file's size in bytes.
    virtual std::uint64_t size() const = 0;
    // Fills buffer with up to count of the next bytes and returns how many;
    // 0 only at the end. Throws when the file cannot be read; the exception's
    // text is the user's message.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t count) = 0;
    // Passes over the next count bytes (fewer at the end) without reading them.
    virtual void skip(std::uint64_t count) = 0;
    // Goes back to the first byte (a decoder that reads the file more than once).
    virtual void rewind() = 0;
};

// A file already in memory (tests, fuzzing, benchmarks).
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
    std::uint64_t size() const override { return size_; }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, size_ - position_);
        if (n != 0) std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return n;
    }
    void skip(std::uint64_t count) override {
        position_ += static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
    }
    void rewind() override { position_ = 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace pictures
