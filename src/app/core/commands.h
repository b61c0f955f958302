// The program's commands: one table that every trigger goes through (the
// panels, the tray menu, the timer, the change at start, a key, the command
// line, a second start), and the command line that names them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command {
    Next,      // the next picture (forward through the history first), or a random one as set
    Previous,  // back through the history
    Random,    // one random picture, whatever the settings say
    Apply,     // the selected picture of the window
    Show,      // the main window, in front
    Exit,      // close as "Выход" does, saving the settings
    Set,       // the given picture file
    Never,     // the picture on the desktop never again, and the next one now
};

struct CommandInfo {
    Command command;
    // Its name on the command line, without the leading "/"; null: none.
    const char* name;
    bool takesFile;
    // What it does, for the list of commands.
    const char* summary;
};

const std::vector<CommandInfo>& commandTable();

// Whether the command may choose a picture of the collection (next, random,
// never): with pictures from sub-folders it waits for the tree to be read.
bool choosesPicture(Command command);
const CommandInfo& commandInfo(Command command);

// What a command line asks for.
struct CommandLine {
    std::optional<Command> command;  // none: a plain start
    std::string file;                // the file of /set
    std::string error;               // not empty: a bad command line, and why
};

// The arguments after the program's name. A command starts with "/", "-" or
// "--" and is matched in any case; /set takes exactly one file after it,
// every other command nothing.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The message for a bad command line: the error, then every command.
std::string commandLineHelp(const std::string& error);

// A command as it travels to a running copy and back: its name, then a line
// break and the file where it has one.
std::string commandText(Command command, const std::string& file);
std::optional<CommandLine> commandOfText(const std::string& text);

// What a copy's process ends with.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadCommandLine = 2;

}  // namespace app
