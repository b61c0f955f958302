// The command line: every spelling of a command, the file of /set, and what
// makes a bad command line; the form commands travel in to a running copy.
#include "app/core/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::Command;

// Each case passes a whole argument list to parseCommandLine and expects no error and the named
// command. A leading slash, one dash or two dashes all work, and letter case does not matter. For
// /set, the file argument comes back unchanged, spaces and Cyrillic included.
TEST(CommandLine, ReadsEveryCommandInEverySpelling) {
    struct Case {
        std::vector<std::string> arguments;
        Command command;
        std::string file;
    };
    const Case cases[] = {
        {{"/next"}, Command::Next, ""},
        {{"-NEXT"}, Command::Next, ""},
        {{"--Previous"}, Command::Previous, ""},
        {{"/random"}, Command::Random, ""},
        {{"/show"}, Command::Show, ""},
        {{"-exit"}, Command::Exit, ""},
        {{"--Never"}, Command::Never, ""},
        {{"/SET", "C:\\Мои картинки\\a b.jpg"}, Command::Set, "C:\\Мои картинки\\a b.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const app::CommandLine line = app::parseCommandLine(c.arguments);
        EXPECT_EQ(line.error, "");
        ASSERT_TRUE(line.command);
        EXPECT_EQ(*line.command, c.command);
        EXPECT_EQ(line.file, c.file);
    }
    // An empty argument list is no error: it gives neither a command nor an error text.
    const app::CommandLine none = app::parseCommandLine({});
    EXPECT_FALSE(none.command);
    EXPECT_EQ(none.error, "");
}

// Each list must give no command and a non-empty error: a misspelt name, a missing prefix, three
// dashes, /set with no file or an empty one, extra arguments, or a bare path.
TEST(CommandLine, TellsWhatIsWrongWithABadOne) {
    const std::vector<std::vector<std::string>> bad = {
        {"/nxt"}, {"next"}, {"/"}, {"---next"}, {"/set"}, {"/set", ""}, {"/next", "extra"}, {"/set", "a", "b"}, {"C:\\a.jpg"},
    };
    for (const auto& arguments : bad) {
        SCOPED_TRACE(arguments.front());
        const app::CommandLine line = app::parseCommandLine(arguments);
        EXPECT_FALSE(line.command);
        EXPECT_NE(line.error, "");
    }
    // The help text built around an error must still name every command.
    const std::string help = app::commandLineHelp("Неизвестная команда: /nxt");
    for (const char* name : {"/next", "/previous", "/random", "/show", "/exit", "/set FILE", "/never"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

// The text from commandText must read back through commandOfText into the same command and file, a
// path with spaces included. Foreign or empty text reads as nothing.
TEST(CommandLine, ACommandTravelsToARunningCopyWhole) {
    for (const auto& [command, file] : std::vector<std::pair<Command, std::string>>{
             {Command::Next, ""}, {Command::Exit, ""}, {Command::Set, "C:\\Фото\\с пробелом.jpg"}}) {
        const auto line = app::commandOfText(app::commandText(command, file));
        ASSERT_TRUE(line);
        EXPECT_EQ(*line->command, command);
        EXPECT_EQ(line->file, file);
    }
    EXPECT_FALSE(app::commandOfText("format c:"));
    EXPECT_FALSE(app::commandOfText(""));
}

}  // namespace
