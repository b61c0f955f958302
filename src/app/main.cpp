// The main block: the DLL search, the command line, one copy per folder, COM,
// common controls, the application title, the main window, and the message loop.
#include "app/cold_command.h"
#include "app/core/commands.h"
#include "app/main_form.h"
#include "app/resource.h"
#include "pictures/wallpaper.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/single_copy.h"
#include "platform/startup_marks.h"
#include "platform/text.h"
#include "ui/application.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The arguments after the program's name, as the runtime split them.
std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc && __wargv; ++i) arguments.push_back(platform::narrow(__wargv[i]));
    return arguments;
}

// A file named on the command line as a full path, taken from this process's current folder.
std::string fullPath(const std::string& path) {
    const std::wstring wide = platform::widen(path);
    const std::wstring full = platform::readGrowing(
        [&wide](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
    return full.empty() ? path : platform::narrow(full);
}

void tell(const std::string& text) { platform::tellUser(text, help::kApplicationTitle); }

// How long a later copy waits for the first one to answer.
constexpr std::chrono::seconds kFirstCopyWait{15};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::startupMark("wWinMain");
    // First of all, before any DLL is loaded by name: no DLL planted beside the
    // executable or in the current folder gets in.
    platform::loadDllsFromSystemFolderOnly();
    // With no arguments the program starts as it always has.
    app::CommandLine line = app::parseCommandLine(commandLineArguments());
    if (!line.error.empty()) {
        tell(app::commandLineHelp(line.error));
        return app::kExitBadCommandLine;
    }
    if (line.command == app::Command::Set) line.file = fullPath(line.file);
    const bool showCommand = !line.command || *line.command == app::Command::Show;

    // One copy per executable folder: a later start hands its command (or
    // "show yourself") to the first copy, ends, and saves nothing. It never
    // runs the program beside the first one: one that does not answer in
    // time gets a message.
    platform::FolderCopy copy(platform::exePath());
    if (!copy.first()) {
        const std::wstring command =
            showCommand ? std::wstring() : platform::widen(app::commandText(*line.command, line.file));
        switch (copy.tellFirstCopy(command, kFirstCopyWait)) {
        case platform::FolderCopy::Answer::Done:
            return app::kExitDone;
        case platform::FolderCopy::Answer::Failed:
            tell("Команда не выполнена: работающая программа сообщила об ошибке.");
            return app::kExitFailed;
        case platform::FolderCopy::Answer::NoAnswer:
            tell("Программа уже запущена из этой папки, но не ответила за " +
                 std::to_string(kFirstCopyWait.count()) + " секунд.");
            return app::kExitFailed;
        case platform::FolderCopy::Answer::BecameFirst:
            break;
        }
    }
    platform::startupMark("one copy checked");
    // The shell opens links through COM, which wants this thread in an
    // apartment: it joins one the first time it needs it, after the window shows.
    const platform::ComOnDemand com;

    // No copy runs: a command is carried out here, with no window at all.
    if (!showCommand) {
        try {
            app::runWithoutWindow(*line.command, line.file);
            return app::kExitDone;
        } catch (const std::exception& e) {
            tell(e.what());
            return app::kExitFailed;
        }
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    platform::startupMark("common controls");

    ui::Application application(IDI_MURVANE);
    application.setTitle(help::kApplicationTitle);
    platform::startupMark("application window");
    // As "Восстановить" in the tray menu: shown even when hidden, and in front.
    application.setWakeMessage(copy.wakeMessage(), platform::kWakeAnswer, [] { app::Form1->N_ShowClick(app::Form1); });
    // A command of a later start, carried out as from the tray menu; nobody
    // watches it choose (a scheduled task, say), so what cannot be shown is
    // passed over.
    application.setCommandHandler(platform::kCommandFailedAnswer, [](const std::string& text) {
        const std::optional<app::CommandLine> command = app::commandOfText(text);
        if (!command) throw std::runtime_error("Неизвестная команда: " + text);
        app::Form1->perform(*command->command, command->file, true);
    });
    int exitCode = 1;
    try {
        // FormCreate runs as the last act of the construction; its errors are
        // shown there and the start goes on.
        auto form1 = std::make_unique<app::TForm1>(true);
        app::Form1 = form1.get();
        application.setMainForm(*form1);
        // "/show" shows the window even where the settings start it hidden.
        if (line.command) application.setShowMainForm(true);
        // The help window is built on the first "Помощь" (TForm1::helpWindow).
        exitCode = application.run();
    } catch (const std::exception& e) {
        application.showError(e.what());
    }
    return exitCode;
}
