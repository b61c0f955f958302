// The main block: the DLL search, one copy per folder, COM, common controls,
// the application title, the main window, and the message loop.
#include "app/main_form.h"
#include "app/resource.h"
#include "pictures/wallpaper.h"
#include "platform/process.h"
#include "platform/single_copy.h"
#include "platform/startup_marks.h"
#include "ui/application.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <exception>
#include <memory>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::startupMark("wWinMain");
    // First of all, before any DLL is loaded by name: no DLL planted beside the
    // executable or in the current folder gets in.
    platform::loadDllsFromSystemFolderOnly();
    // One copy per executable folder: a second start shows the first copy's
    // main window and ends at once, saving nothing. A first copy that does not
    // answer within a second (hung, or still starting) is not waited for.
    const platform::FolderCopy copy(platform::exePath());
    if (!copy.first() && copy.wakeFirstCopy(std::chrono::seconds(1))) return 0;
    platform::startupMark("one copy checked");
    // The shell opens links through COM, which wants this thread in an
    // apartment: it joins one the first time it needs it, after the window shows.
    const platform::ComOnDemand com;

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    platform::startupMark("common controls");

    ui::Application application(IDI_MURVANE);
    application.setTitle(help::kApplicationTitle);
    platform::startupMark("application window");
    // As "Восстановить" in the tray menu: shown even when hidden, and in front.
    application.setWakeMessage(copy.wakeMessage(), platform::kWakeAnswer, [] { app::Form1->N_ShowClick(app::Form1); });
    int exitCode = 1;
    try {
        // FormCreate runs as the last act of the construction; its errors are
        // shown there and the start goes on.
        auto form1 = std::make_unique<app::TForm1>(true);
        app::Form1 = form1.get();
        application.setMainForm(*form1);
        // The help window is built on the first "Помощь" (TForm1::helpWindow).
        exitCode = application.run();
    } catch (const std::exception& e) {
        application.showError(e.what());
    }
    return exitCode;
}
