// The settings file and the autorun entry.
#include "app/main_form.h"

void TForm1::Pan_SaveClick(ui::Component*) {}
