// Start-up, apply and close of the main window.
#include "app/main_form.h"

void TForm1::FormCreate(ui::Component*) {}
void TForm1::FormClose(ui::Component*, ui::CloseAction&) {}
void TForm1::FormKeyDown(ui::Component*, WORD) {}
void TForm1::Pan_AplyClick(ui::Component*) {}
void TForm1::Pan_CloseClick(ui::Component*) {}
