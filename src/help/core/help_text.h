// The fixed help text of the help window, one entry per line (UTF-8).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace help {

inline constexpr std::size_t kHelpLineCount = 111;
inline constexpr std::size_t kHelpLineWidth = 57;  // characters, at most

extern const std::array<const char*, kHelpLineCount> kHelpLines;

// The text's paragraphs filled anew into lines of at most `room` (as
// `width` measures a line): a paragraph begins with a line indented by five
// blanks and goes on in lines indented by one; empty lines stay as they are.
// A word wider than the room gets a line of its own.
std::vector<std::string> fillParagraphs(const std::vector<std::string>& lines,
                                        const std::function<int(const std::string&)>& width, int room);

}  // namespace help
