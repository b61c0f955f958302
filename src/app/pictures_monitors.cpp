// "Разные картинки на мониторах": every monitor a picture of its own. The
// item is shown while the shell's wallpaper object lists several attached
// monitors; the object is made for each change and released after it.
#include "app/main_form.h"

#include "pictures/core/monitor_pictures.h"
#include "pictures/monitor_wallpaper.h"
#include "pictures/wallpaper.h"
#include "platform/core/paths.h"
#include "platform/services.h"

#include <string>
#include <vector>

namespace app {

void TForm1::N_MonitorsClick(ui::Component*) { N_Monitors.checked = !N_Monitors.checked; }

void TForm1::FormDisplayChange(ui::Component*) { N_Monitors.visible = pictures::severalMonitors(); }

bool TForm1::changeOnEveryMonitor() {
    const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open();
    if (!wallpapers) return false;
    const auto entryPath = [this](int entry) { return platform::joinPath(FLBox.folder(), FLBox.item(entry)); };
    const bool random = CB_Random.checked();
    const pictures::MonitorChoice choice = pictures::choosePictures(
        FLBox.count(), FLBox.itemIndex(), random, random ? platform::services().millisecondsSinceMidnightUtc() : 0,
        wallpapers->orientations(), [&](int entry) { return pictures::orientationOfFile(entryPath(entry)); });
    // As with one picture: the preview shows where the list now stands, and a
    // preview that fails stops the change before any wallpaper is touched.
    FLBox.setItemIndex(choice.selection);
    FLBoxChange(this);
    std::vector<std::string> sources;
    for (int entry : choice.entries) sources.push_back(entryPath(entry));
    if (!wallpapers->apply(sources)) pictures::applyWallpaper(FLBox.selectedPath());
    return true;
}

bool TForm1::putOnMonitorOfWindow() {
    const std::string source = FLBox.selectedPath();
    if (!platform::isExistingFile(source)) return true;  // nothing selected: nothing to do, as ever
    const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open();
    if (!wallpapers) return false;
    const int monitor = wallpapers->monitorOf(handle());
    return monitor >= 0 && wallpapers->applyTo(static_cast<std::size_t>(monitor), source);
}

}  // namespace app
