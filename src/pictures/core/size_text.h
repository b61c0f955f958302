// The file size shown next to the preview.
#pragma once

#include <cstdint>
#include <string>

namespace pictures {

// A file size in kilobytes (bytes / 1000) as shown next to the preview:
// up to 15 significant digits, no trailing zeros, no thousands separators.
std::string formatSizeKb(std::uint64_t bytes, const std::string& decimalSeparator);

}  // namespace pictures
