// Memory a library decodes a whole frame into when it can decode into nothing
// smaller (libwebp), whose pages are given back as soon as the rows on them
// have been written out, so that the frame is never resident whole: only the
// rows between the decoder and the writer are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace pictures {

class FrameMemory {
public:
    // size bytes at data, which starts a page of pageSize bytes.
    FrameMemory(std::uint8_t* data, std::size_t size, std::size_t pageSize)
        : data_(data), size_(size), pageSize_(pageSize), high_(size) {}
    virtual ~FrameMemory() = default;
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

    // The bytes before offset are done with (a frame finished top-down): the
    // whole pages among them that are still held are given back.
    void doneBefore(std::size_t offset);
    // The bytes from offset to the end are done with (finished bottom-up).
    void doneFrom(std::size_t offset);

protected:
    // Gives back the pages of [offset, offset + size), offset a page's start
    // and the range whole pages or reaching the end. The bytes there are never
    // touched again.
    virtual void giveBack(std::size_t offset, std::size_t size) = 0;

private:
    std::uint8_t* data_;
    std::size_t size_;
    std::size_t pageSize_;
    std::size_t low_ = 0;  // [0, low_) and [high_, size_) have been given back
    std::size_t high_;
};

// Makes the memory for a frame of size bytes; throws PictureTooLarge when
// it cannot be had.
using FrameMemoryMaker = std::function<std::unique_ptr<FrameMemory>(std::size_t size)>;

// Memory from the heap, held until it goes (tests, fuzzing, the native tools).
std::unique_ptr<FrameMemory> heapFrameMemory(std::size_t size);

}  // namespace pictures
