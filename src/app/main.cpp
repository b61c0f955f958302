// The main block: the DLL search and COM set up, common controls, the
// application title, the main window, and the message loop.
#include "app/main_form.h"
#include "app/resource.h"
#include "help/help_form.h"
#include "platform/process.h"
#include "platform/ui/application.h"

#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <memory>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // First of all, before any DLL is loaded by name: no DLL planted beside the
    // executable or in the current folder gets in.
    platform::loadDllsFromSystemFolderOnly();
    // The shell opens links through COM, which wants this thread in an apartment.
    const platform::ComApartment apartment;

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    ui::Application application(IDI_MURVANE);
    application.setTitle(kApplicationTitle);
    int exitCode = 1;
    try {
        // FormCreate runs as the last act of the construction; its errors are
        // shown there and the start goes on.
        auto form1 = std::make_unique<TForm1>();
        Form1 = form1.get();
        application.setMainForm(*form1);
        // The help window lives, hidden until asked for, as long as the program.
        auto form2 = std::make_unique<TForm2>();
        Form2 = form2.get();
        exitCode = application.run();
    } catch (const std::exception& e) {
        application.showError(e.what());
    }
    return exitCode;
}
