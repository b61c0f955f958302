// The settings and the controls of the main window that show them.
#pragma once

#include "settings/core/options.h"

namespace app {

class TForm1;

// The settings as the controls show them now (app/settings_save.cpp).
settings::Options shownOptions(const TForm1& form);

}  // namespace app
