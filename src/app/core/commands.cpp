/*
 * Turns command-line arguments, and the text one running copy sends another, into a Command with
 * an optional file, and turns commands back into that text. Everything is checked against the one
 * table from commandTable(): switchName strips the prefix, byName looks the name up, and
 * parseCommandLine checks how many arguments follow. commandText and commandOfText are inverses
 * for every named command. commandOfText reuses parseCommandLine, so both paths apply the same
 * rules.
 */
#include "app/core/commands.h"

#include <stdexcept>

namespace app {
namespace {

// Only A to Z are lowered; other bytes, such as UTF-8 Cyrillic, pass unchanged, so names match in
// any case only for ASCII letters.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The name of an argument that is a command ("/Next" -> "next"); empty when it is none.
std::string switchName(const std::string& argument) {
    // "--" is tried before "-", or "--next" would match "-" and leave "-next". The size test
    // rejects a bare prefix: "/" or "-" alone gives an empty name.
    for (const char* prefix : {"--", "/", "-"}) {
        const std::string p(prefix);
        if (argument.size() > p.size() && argument.compare(0, p.size(), p) == 0) return lowerAscii(argument.substr(p.size()));
    }
    return std::string();
}

// Rows with a null name, such as Apply, are skipped, so they cannot be reached by name.
const CommandInfo* byName(const std::string& name) {
    for (const CommandInfo& info : commandTable())
        if (info.name && name == info.name) return &info;
    return nullptr;
}

}  // namespace

const std::vector<CommandInfo>& commandTable() {
    // Built once, on the first call. This order is the order of the help list, and every Command
    // needs a row, or commandInfo throws.
    static const std::vector<CommandInfo> table = {
        {Command::Next, "next", false, "следующая картинка (после \"previous\" - снова вперёд по истории)"},
        {Command::Previous, "previous", false, "предыдущая картинка"},
        {Command::Random, "random", false, "случайная картинка"},
        {Command::Apply, nullptr, false, "выбранная картинка на Рабочий стол"},
        {Command::Show, "show", false, "показать окно программы"},
        {Command::Exit, "exit", false, "закрыть работающую программу"},
        {Command::Set, "set", true, "поместить файл FILE на Рабочий стол"},
        {Command::Never, "never", false, "больше не показывать картинку, что сейчас на Рабочем столе, и сменить её"},
    };
    return table;
}

const CommandInfo& commandInfo(Command command) {
    for (const CommandInfo& info : commandTable())
        if (info.command == command) return info;
    // Reached only when an enum value has no row in the table.
    throw std::logic_error("a command missing from the table");
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // No arguments leaves both command and error empty: a plain start.
    if (arguments.empty()) return line;
    const std::string name = switchName(arguments[0]);
    const CommandInfo* info = name.empty() ? nullptr : byName(name);
    if (!info) {
        line.error = "Неизвестная команда: " + arguments[0];
        return line;
    }
    // "/set a.jpg" gives two arguments, as wanted; "/next a.jpg" gives two where one is wanted,
    // and "a.jpg" is reported as extra.
    const std::size_t wanted = info->takesFile ? 2 : 1;
    if (arguments.size() < wanted) {
        line.error = "Команде /" + name + " нужен файл картинки";
    } else if (arguments.size() > wanted || (info->takesFile && arguments[1].empty())) {
        line.error = arguments.size() > wanted ? "Лишнее в командной строке: " + arguments[wanted]
                                               : "Команде /" + name + " нужен файл картинки";
    } else {
        line.command = info->command;
        if (info->takesFile) line.file = arguments[1];
    }
    return line;
}

std::string commandLineHelp(const std::string& error) {
    std::string text = error + "\r\n\r\nКоманды (вместо / можно - или --):";
    for (const CommandInfo& info : commandTable()) {
        // Nameless commands cannot be typed, so they are left out of the list.
        if (!info.name) continue;
        text += "\r\n  murvane.exe /" + std::string(info.name) + (info.takesFile ? " FILE" : "") + " - " + info.summary;
    }
    text += "\r\nКоды завершения: 0 - выполнено, 1 - команда не выполнена, 2 - ошибка в командной строке.";
    return text;
}

std::string commandText(Command command, const std::string& file) {
    const CommandInfo& info = commandInfo(command);
    if (!info.name) throw std::logic_error("a command that has no name");
    // Set with a file gives "set\n" followed by the file; every other command gives its bare name.
    return info.takesFile ? std::string(info.name) + "\n" + file : std::string(info.name);
}

std::optional<CommandLine> commandOfText(const std::string& text) {
    const std::size_t lineBreak = text.find('\n');
    // The "/" lets the same parser check the text. Everything after the first line break, further
    // breaks included, becomes the file.
    std::vector<std::string> arguments{"/" + text.substr(0, lineBreak)};
    if (lineBreak != std::string::npos) arguments.push_back(text.substr(lineBreak + 1));
    CommandLine line = parseCommandLine(arguments);
    // Any error, such as an unknown name, yields no command at all.
    if (!line.command) return std::nullopt;
    return line;
}

bool choosesPicture(Command command) {
    return command == Command::Next || command == Command::Random || command == Command::Never;
}

}  // namespace app
