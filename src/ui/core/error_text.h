// The text of the application-wide error message.
#pragma once

#include <string>

namespace ui {

// The message, followed by "." when the code of its last character is greater
// than that of "." — a message ending in a letter or a digit gets a period, one
// ending in ")", "'" or "." does not. Works on UTF-8: every byte of a
// non-ASCII character is above ".", as are those characters in any ANSI code page.
std::string errorMessageText(const std::string& message);

}  // namespace ui
