// The settings and the controls of the main window that show them.
#pragma once

#include "settings/core/options.h"

namespace app {

class TForm1;

// The settings as the controls show them now (app/settings_save.cpp).
settings::Options shownOptions(const TForm1& form);

// Which stored keys the last run of the start-up routine took into their
// controls (app/startup.cpp); the save keeps the others as they are stored.
extern settings::TakenKeys TakenSettings;

}  // namespace app
