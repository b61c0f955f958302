// The fixed help text of the help window, one entry per line (UTF-8).
#pragma once

#include <array>
#include <cstddef>

namespace help {

inline constexpr std::size_t kHelpLineCount = 59;
inline constexpr std::size_t kHelpLineWidth = 57;  // characters, at most

extern const std::array<const char*, kHelpLineCount> kHelpLines;

}  // namespace help
