// Frame memory from the system's virtual memory: committed at once but
// resident only once written, and each page decommitted as soon as the rows
// on it have gone to the bitmap file.
#pragma once

#include "pictures/core/frame_memory.h"

#include <cstddef>
#include <memory>

namespace pictures {

// Throws PictureTooLarge when the system cannot commit size bytes.
std::unique_ptr<FrameMemory> systemFrameMemory(std::size_t size);

}  // namespace pictures
