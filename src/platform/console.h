// What a start from the command line tells the user: where a console
// started it, there; otherwise in a message box.
#pragma once

#include <string>

namespace platform {

// The text goes to the standard error handle the process was given (a pipe
// or a file: as UTF-8; a console: as it is), else to the console of the
// process that started this one (AttachConsole), else into a message box
// with the caption and the stop icon.
void tellUser(const std::string& text, const std::string& caption);

}  // namespace platform
