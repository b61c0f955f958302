/*
 * FrameMemory records in low_ and high_ how much of the frame has already been given back from
 * each end. doneBefore rounds down to a page boundary and doneFrom rounds up, and each gives back
 * only pages not given back before. HeapFrameMemory owns a heap array and gives nothing back
 * early; the array goes with the object. heapFrameMemory turns a failed allocation into
 * PictureTooLarge.
 */
#include "frame_memory.h"

#include <algorithm>
#include <new>

#include "jpeg_errors.h"

namespace pictures {
namespace {

class HeapFrameMemory : public FrameMemory {
public:
    HeapFrameMemory(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size)
        : FrameMemory(bytes.get(), size, 4096), bytes_(std::move(bytes)) {}

protected:
    void giveBack(std::size_t, std::size_t) override {}

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
};

}  // namespace

void FrameMemory::doneBefore(std::size_t offset) {
    // An offset below size_ is rounded down to a page start; with 4096-byte pages, 10000 gives
    // 8192. An offset at or past size_ releases everything up to the end. The result is capped at
    // high_, so it never overlaps what doneFrom already gave back.
    const std::size_t end = std::min(offset >= size_ ? size_ : offset / pageSize_ * pageSize_, high_);
    if (end > low_) giveBack(low_, end - low_);
    low_ = std::max(low_, end);
}

void FrameMemory::doneFrom(std::size_t offset) {
    // Rounded up, so a page partly in use stays: 10000 gives 12288. begin is kept at or above
    // low_.
    const std::size_t up = (offset + pageSize_ - 1) / pageSize_ * pageSize_;
    const std::size_t begin = std::max(std::min(up, size_), low_);
    if (begin < high_) giveBack(begin, high_ - begin);
    high_ = std::min(high_, begin);
}

std::unique_ptr<FrameMemory> heapFrameMemory(std::size_t size) {
    std::unique_ptr<std::uint8_t[]> bytes;
    try {
        // At least one byte is asked for, even for a frame of size 0.
        bytes.reset(new std::uint8_t[std::max<std::size_t>(size, 1)]);
    } catch (const std::bad_alloc&) {
        throw PictureTooLarge();
    }
    return std::make_unique<HeapFrameMemory>(std::move(bytes), size);
}

}  // namespace pictures
