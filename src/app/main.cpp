// The main block: common controls, the application title, the main window,
// and the message loop.
#include "app/application.h"
#include "app/main_form.h"
#include "help/help_form.h"

#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <memory>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    ui::Application application;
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
