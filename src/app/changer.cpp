#include "app/changer.h"

#include "pictures/core/monitor_pictures.h"
#include "pictures/core/picture_files.h"
#include "pictures/core/rotation.h"
#include "pictures/monitor_wallpaper.h"
#include "pictures/wallpaper.h"
#include "platform/core/paths.h"
#include "platform/services.h"
#include "platform/text.h"
#include "ui/lists.h"

#include <memory>
#include <stdexcept>

namespace app {
namespace {

bool fileThere(const std::string& path) { return platform::isExistingFile(path); }

bool sameText(const std::string& a, const std::string& b) {
    return CompareStringOrdinal(platform::widen(a).c_str(), -1, platform::widen(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The folder of a full path, without its last backslash (but "C:\" for a root).
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash == 2 && path.size() > 1 && path[1] == ':' ? 3 : slash);
}

std::uint32_t seedNow() { return platform::services().millisecondsSinceMidnightUtc(); }

}  // namespace

void takePictures(ui::FileListBox& list) {
    list.mask = pictures::kPictureMask;
    list.patternsListingTwins = pictures::kPatternsListingTwins;
    list.fileType = ui::FileListBox::ReadOnly | ui::FileListBox::Normal;
}

PictureList listPictures(const std::string& folder) {
    ui::FileListBox lister;  // never made into a window: only its rules are used
    takePictures(lister);
    return {folder, lister.listNames(folder)};
}

void Changer::setList(PictureList list, int selection) {
    list_ = std::move(list);
    selection_ = selection;
}

std::string Changer::selectedPath() const {
    if (selection_ < 0 || selection_ >= static_cast<int>(list_.names.size())) return std::string();
    return platform::joinPath(list_.folder, list_.names[static_cast<std::size_t>(selection_)]);
}

void Changer::moveSelection(int selection) {
    selection_ = selection;
    if (onSelectionMoved) onSelectionMoved();
}

void Changer::follow(const std::string& path) {
    if (!sameText(folderOf(path), folderOf(platform::joinPath(list_.folder, "x")))) return;
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    for (std::size_t i = 0; i < list_.names.size(); ++i) {
        if (sameText(list_.names[i], name)) {
            moveSelection(static_cast<int>(i));
            return;
        }
    }
}

bool Changer::run(Command command, const std::string& file) {
    switch (command) {
    case Command::Next:
        next();
        return true;
    case Command::Previous:
        if (!previous()) throw std::runtime_error("Нет предыдущей картинки");
        return true;
    case Command::Random:
        random();
        return true;
    case Command::Apply:
        applySelected();
        return true;
    case Command::Set:
        set(file);
        return true;
    case Command::Show:
    case Command::Exit:
        break;
    }
    return false;
}

void Changer::next() {
    if (history_.canGoForward(fileThere)) {
        const pictures::PictureHistory::Entry entry = *history_.forward(fileThere);
        putBack(entry);
        return;
    }
    change(choice.random);
}

bool Changer::previous() {
    if (!history_.canGoBack(fileThere)) return false;
    const pictures::PictureHistory::Entry entry = *history_.back(fileThere);
    putBack(entry);
    return true;
}

void Changer::random() { change(true); }

bool Changer::canGoBack() const { return history_.canGoBack(fileThere); }

std::string Changer::currentPicture(HWND shownOn) const {
    const pictures::PictureHistory::Entry* entry = history_.current();
    if (!entry) return std::string();
    RECT shown{};
    if (entry->size() > 1 && shownOn && platform::services().windowMonitorRect(shownOn, shown)) {
        const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open();
        if (wallpapers && wallpapers->monitors().size() == entry->size()) {
            for (std::size_t k = 0; k < entry->size(); ++k)
                if (EqualRect(&wallpapers->monitors()[k].rect, &shown)) return (*entry)[k];
        }
    }
    return entry->front();
}

void Changer::change(bool random) {
    const int count = static_cast<int>(list_.names.size());
    if (count == 0) return;
    if (choice.eachMonitor && changeOnEveryMonitor(random)) return;
    // A preview that fails stops the change before the wallpaper is touched;
    // the selection stays on the new entry either way.
    moveSelection(random ? pictures::randomIndex(seedNow(), count) : pictures::nextIndex(selection_, count));
    const std::string path = selectedPath();
    pictures::applyWallpaper(path);
    if (fileThere(path)) history_.record({path});
}

bool Changer::changeOnEveryMonitor(bool random) {
    const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open();
    if (!wallpapers) return false;
    const auto entryPath = [this](int entry) {
        return platform::joinPath(list_.folder, list_.names[static_cast<std::size_t>(entry)]);
    };
    const pictures::MonitorChoice chosen = pictures::choosePictures(
        static_cast<int>(list_.names.size()), selection_, random, random ? seedNow() : 0, wallpapers->orientations(),
        [&](int entry) { return pictures::orientationOfFile(entryPath(entry)); });
    // As with one picture: the window shows where the list now stands first.
    moveSelection(chosen.selection);
    std::vector<std::string> sources;
    for (int entry : chosen.entries) sources.push_back(entryPath(entry));
    if (wallpapers->apply(sources)) {
        history_.record(sources);
    } else {
        const std::string path = selectedPath();
        pictures::applyWallpaper(path);
        if (fileThere(path)) history_.record({path});
    }
    return true;
}

void Changer::putBack(const pictures::PictureHistory::Entry& entry) {
    follow(entry.front());
    if (entry.size() > 1) {
        const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open();
        if (wallpapers && wallpapers->monitors().size() == entry.size() && wallpapers->apply(entry)) return;
    }
    pictures::applyWallpaper(entry.front());
}

void Changer::applySelected() {
    const std::string source = selectedPath();
    if (!fileThere(source)) return;  // nothing selected: nothing to do, as ever
    if (choice.eachMonitor && window) {
        if (const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open()) {
            const int monitor = wallpapers->monitorOf(window);
            if (monitor >= 0 && wallpapers->applyTo(static_cast<std::size_t>(monitor), source)) {
                history_.record({source});
                return;
            }
        }
    }
    pictures::applyWallpaper(source);
    history_.record({source});
}

void Changer::set(const std::string& path) {
    if (!fileThere(path)) throw std::runtime_error("Файл не найден: " + path);
    follow(path);
    pictures::applyWallpaper(path);
    history_.record({path});
}

}  // namespace app
