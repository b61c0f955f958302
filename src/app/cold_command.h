// A command of the command line with no copy of the program running: carried
// out by this process with no window and no tray icon, then it ends.
#pragma once

#include "app/core/commands.h"

#include <string>

namespace app {

// Reads the settings as a start does, carries out the command (next,
// previous, random or set: file is a full path) through a changer of its
// own, and saves the selection and the history (no other key). Failures
// raise with the user's message.
void runWithoutWindow(Command command, const std::string& file);

}  // namespace app
