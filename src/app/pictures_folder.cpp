// "Открыть папку с картинкой": Explorer on the folder of the picture the
// program last put on the desktop, with the file selected; with a picture
// per monitor, the picture of the monitor that shows the taskbar's tray.
#include "app/main_form.h"

#include "platform/services.h"

#include <stdexcept>
#include <string>

namespace app {

void TForm1::N_FolderClick(ui::Component*) {
    const std::string picture = changer.currentPicture(FindWindowW(L"Shell_TrayWnd", nullptr));
    if (picture.empty()) return;
    if (!platform::isExistingFile(picture)) throw std::runtime_error("Файл не найден: " + picture);
    if (!platform::services().showFileInFolder(picture))
        throw std::runtime_error("Не удалось открыть папку с картинкой " + picture);
}

}  // namespace app
