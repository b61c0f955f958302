#include "pictures/frame_pages.h"

#include "pictures/core/jpeg_errors.h"

#include <windows.h>

#include <algorithm>

namespace pictures {
namespace {

std::size_t pageSize() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

// Owns the pages it commits: released, all of them, when it goes.
class SystemFrameMemory : public FrameMemory {
public:
    SystemFrameMemory(std::uint8_t* pages, std::size_t size) : FrameMemory(pages, size, pageSize()) {}
    ~SystemFrameMemory() override { VirtualFree(data(), 0, MEM_RELEASE); }

protected:
    void giveBack(std::size_t offset, std::size_t size) override {
        // Pages already decommitted stay so; nothing here can fail for pages of this block.
        VirtualFree(data() + offset, size, MEM_DECOMMIT);
    }
};

}  // namespace

std::unique_ptr<FrameMemory> systemFrameMemory(std::size_t size) {
    void* pages = VirtualAlloc(nullptr, std::max<std::size_t>(size, 1), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!pages) throw PictureTooLarge();
    try {
        return std::make_unique<SystemFrameMemory>(static_cast<std::uint8_t*>(pages), size);
    } catch (...) {
        VirtualFree(pages, 0, MEM_RELEASE);
        throw;
    }
}

}  // namespace pictures
