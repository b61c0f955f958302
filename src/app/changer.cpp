#include "app/changer.h"

#include "pictures/core/monitor_pictures.h"
#include "pictures/deck_file.h"
#include "pictures/core/picture_files.h"
#include "pictures/core/rotation.h"
#include "pictures/monitor_wallpaper.h"
#include "pictures/wallpaper.h"
#include "pictures/wallpaper_placement.h"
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

// A new round's shuffle: the clock, the process and a high-resolution count,
// so two rounds begun within the same millisecond differ all the same.
std::uint64_t newDeckSeed() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return (static_cast<std::uint64_t>(seedNow()) << 32) ^ static_cast<std::uint64_t>(count.QuadPart) ^
           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 48);
}

// Whether an entry of the changer's list is taken out of the rotation.
bool excluded(const Changer& changer, std::size_t entry) {
    return !changer.exclusions.empty() &&
           changer.exclusions.contains(platform::joinPath(changer.list().folder, changer.list().names[entry]));
}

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
    keys_.clear();
}

std::vector<std::size_t> Changer::deal(std::size_t count, const std::function<bool(std::size_t, std::size_t)>& fits) {
    const std::uint64_t owner = pictures::deckOwnerKey(list_.folder, false);
    if (!deck_ || deck_->owner() != owner) {
        // Another folder, or the first deal: the kept deck where it is this folder's.
        deck_ = std::make_unique<pictures::Deck>(owner, newDeckSeed);
        pictures::loadDeck(*deck_);
    }
    if (keys_.size() != list_.names.size()) {
        keys_.clear();
        keys_.reserve(list_.names.size());
        for (const std::string& name : list_.names) keys_.push_back(pictures::deckKey(platform::joinPath(list_.folder, name)));
    }
    std::function<bool(std::size_t)> skip;
    if (!exclusions.empty()) skip = [this](std::size_t entry) { return excluded(*this, entry); };
    std::vector<std::size_t> dealt = deck_->deal(keys_, count, skip, fits);
    // A deck that cannot be kept only means a new shuffle at the next start.
    pictures::saveDeck(*deck_);
    return dealt;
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
    if (command != Command::Show && command != Command::Exit) pictures::applyPlacement(choice.placement);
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
    case Command::Never:
        if (!never()) throw std::runtime_error("Программа ещё не помещала картинку на Рабочий стол");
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

bool Changer::never() {
    const std::string shown = currentPicture(window);
    if (shown.empty()) return false;
    exclusions.add(shown);
    if (onExclusionsChanged) onExclusionsChanged();
    change(choice.random);
    return true;
}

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
    int entry = -1;
    if (random) {
        const std::vector<std::size_t> dealt = deal(1);
        if (dealt.empty()) return;  // every picture taken out of the rotation
        entry = static_cast<int>(dealt.front());
    } else {
        entry = pictures::nextIndex(selection_, count);
        for (int tried = 1; excluded(*this, static_cast<std::size_t>(entry)); ++tried) {
            if (tried == count) return;
            entry = pictures::nextIndex(entry, count);
        }
    }
    moveSelection(entry);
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
    const std::vector<pictures::Orientation> orientations = wallpapers->orientations();
    pictures::MonitorChoice chosen;
    if (random) {
        // Distinct pictures from the deck, each of its monitor's orientation
        // where the list has one (a picture of unknown side suits any).
        std::vector<pictures::Orientation> known(list_.names.size(), pictures::Orientation::Unknown);
        std::vector<bool> read(list_.names.size(), false);
        const auto fits = [&](std::size_t entry, std::size_t monitor) {
            if (!read[entry]) {
                known[entry] = pictures::orientationOfFile(entryPath(static_cast<int>(entry)));
                read[entry] = true;
            }
            return known[entry] == pictures::Orientation::Unknown || known[entry] == orientations[monitor];
        };
        for (std::size_t entry : deal(orientations.size(), fits)) chosen.entries.push_back(static_cast<int>(entry));
        if (chosen.entries.empty()) return true;  // every picture taken out of the rotation
        // A list shorter than the monitors serves them again in turn.
        for (std::size_t k = 0; chosen.entries.size() < orientations.size(); ++k)
            chosen.entries.push_back(chosen.entries[k]);
        chosen.selection = chosen.entries.back();
    } else {
        // The entries in the rotation, and where the selection stands among them.
        std::vector<int> entries;
        int current = -1;
        for (std::size_t i = 0; i < list_.names.size(); ++i) {
            if (excluded(*this, i)) continue;
            if (static_cast<int>(i) <= selection_) current = static_cast<int>(entries.size());
            entries.push_back(static_cast<int>(i));
        }
        if (entries.empty()) return true;  // every picture taken out of the rotation
        chosen = pictures::choosePictures(static_cast<int>(entries.size()), current, false, 0, orientations, [&](int k) {
            return pictures::orientationOfFile(entryPath(entries[static_cast<std::size_t>(k)]));
        });
        for (int& k : chosen.entries) k = entries[static_cast<std::size_t>(k)];
        if (chosen.selection >= 0) chosen.selection = entries[static_cast<std::size_t>(chosen.selection)];
    }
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
