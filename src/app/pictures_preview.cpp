// The preview refresh of the main window: the selected picture into Image1,
// its name into the caption and its sizes into the status bar.
#include "app/main_form.h"

#include "pictures/preview.h"

namespace app {

void TForm1::FLBoxChange(ui::Component*) { previewPicture(FLBox.selectedPath()); }

void TForm1::previewPicture(const std::string& path, bool sizeWhereItIs) {
    pictures::refreshPreview(path, {*this, Image1, Lab_Prosm, SBar1}, sizeWhereItIs);
}

}  // namespace app
