// The program's two windows for a test: made as the main block makes them (the
// main window, then the help window, each in its global), destroyed in reverse.
// A fixture declares it after its services, so the windows go first.
#pragma once

#include "app/main_form.h"
#include "help/help_form.h"
#include "support/win_test_support.h"

#include <memory>

namespace wintest {

using app::Form1;
using app::TForm1;
using help::Form2;
using help::TForm2;

struct AppForms {
    AppForms() = default;
    AppForms(const AppForms&) = delete;
    AppForms& operator=(const AppForms&) = delete;
    ~AppForms() { destroy(); }

    void make() {
        destroy();
        main = std::make_unique<TForm1>();
        Form1 = main.get();
        help = std::make_unique<TForm2>();
        Form2 = help.get();
    }

    void destroy() {
        help.reset();
        main.reset();
        Form1 = nullptr;
        pump();
    }

    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> help;
};

}  // namespace wintest
