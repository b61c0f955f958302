// The tray icon's hint while the pictures of the sub-folders are read, and
// once they are: what the hint says otherwise, then the state of the reading,
// cut so that the state stays within what the tooltip shows.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// "1 картинка", "3 картинки", "12 345 картинок".
std::string picturesCountText(std::size_t count);

// base, then " — читаю вложенные папки" while reading, else " — " and the
// count. Where the whole is longer than limit characters, base is cut (ending
// in "…") so that the state is shown whole.
std::string treeHint(const std::string& base, bool reading, std::size_t found, std::size_t limit);

}  // namespace app
