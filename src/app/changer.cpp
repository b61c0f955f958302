#include "app/changer.h"

#include "pictures/core/monitor_pictures.h"
#include "pictures/deck_file.h"
#include "pictures/core/picture_files.h"
#include "pictures/core/rotation.h"
#include "pictures/monitor_wallpaper.h"
#include "pictures/preview.h"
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

// Why the picture cannot be read as a picture; empty when it can. Only then
// is the picture itself to blame for a change that failed (not, say, for a
// bitmap that cannot be written).
std::string readError(const std::string& path) {
    try {
        pictures::loadPreviewPicture(path);
        return std::string();
    } catch (const std::exception& e) {
        return e.what();
    }
}
bool cannotBeRead(const std::string& path) { return !readError(path).empty(); }

std::uint32_t seedNow() { return platform::services().millisecondsSinceMidnightUtc(); }

// A new round's shuffle: the clock, the process and a high-resolution count,
// so two rounds begun within the same millisecond differ all the same.
std::uint64_t newDeckSeed() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return (static_cast<std::uint64_t>(seedNow()) << 32) ^ static_cast<std::uint64_t>(count.QuadPart) ^
           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 48);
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
    const bool moved = selection != selection_ || !sameText(list.folder, list_.folder);
    list_ = std::move(list);
    selection_ = selection;
    if (!tree_) keys_.clear();
    // The user picked another picture in the list: the walk goes on from it.
    if (moved) walkFrom_ = selectedPath();
}

void Changer::setTree(std::shared_ptr<const pictures::TreeReading> tree) {
    tree_ = std::move(tree);
    keys_.clear();
}

void Changer::setHistory(pictures::PictureHistory history) {
    history_ = std::move(history);
    if (const pictures::PictureHistory::Entry* current = history_.current()) walkFrom_ = current->front();
}

std::size_t Changer::pictureCount() const { return tree_ ? tree_->tree.size() : list_.names.size(); }

std::string Changer::pathAt(std::size_t entry) const {
    return tree_ ? tree_->tree.path(entry) : platform::joinPath(list_.folder, list_.names[entry]);
}

bool Changer::excludedAt(std::size_t entry) const { return !exclusions.empty() && exclusions.contains(pathAt(entry)); }

int Changer::walkPosition() const {
    if (!tree_) return selection_;
    if (walkFrom_.empty()) return -1;
    const std::size_t at = tree_->tree.find(walkFrom_);
    return at < tree_->tree.size() ? static_cast<int>(at) : -1;
}

void Changer::show(int entry) {
    if (!tree_) {
        moveSelection(entry);
        return;
    }
    if (entry < 0) return;
    const std::string path = pathAt(static_cast<std::size_t>(entry));
    walkFrom_ = path;
    const int listed = listIndexOf(path);
    if (listed >= 0) {
        moveSelection(listed);
    } else if (onShowOther) {
        onShowOther(path);
    }
}

std::vector<std::size_t> Changer::deal(std::size_t count, const std::function<bool(std::size_t, std::size_t)>& fits) {
    const std::uint64_t owner = pictures::deckOwnerKey(list_.folder, tree_ != nullptr);
    if (!deck_ || deck_->owner() != owner) {
        // Another folder, or the first deal: the kept deck where it is this folder's.
        deck_ = std::make_unique<pictures::Deck>(owner, newDeckSeed);
        pictures::loadDeck(*deck_);
    }
    const std::size_t pictures = pictureCount();
    if (keys_.size() != pictures) {
        keys_.clear();
        keys_.reserve(pictures);
        for (std::size_t i = 0; i < pictures; ++i) keys_.push_back(pictures::deckKey(pathAt(i)));
    }
    std::function<bool(std::size_t)> skip;
    const bool passing = choice.passOver && passedOver.size() != 0;
    if (!exclusions.empty() || passing)
        skip = [this, passing](std::size_t entry) {
            return excludedAt(entry) || (passing && passedOver.contains(pathAt(entry)));
        };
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

int Changer::listIndexOf(const std::string& path) const {
    if (!sameText(folderOf(path), folderOf(platform::joinPath(list_.folder, "x")))) return -1;
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    for (std::size_t i = 0; i < list_.names.size(); ++i)
        if (sameText(list_.names[i], name)) return static_cast<int>(i);
    return -1;
}

void Changer::follow(const std::string& path) {
    walkFrom_ = path;
    const int listed = listIndexOf(path);
    if (listed >= 0) moveSelection(listed);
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
    const std::size_t count = pictureCount();
    if (count == 0) return;
    if (choice.eachMonitor && changeOnEveryMonitor(random)) return;
    // The next candidate: from the deck, or the next entry after the walk's
    // place that is in the rotation; -1 when none is left.
    int position = walkPosition();
    const auto candidate = [&]() -> int {
        if (random) {
            const std::vector<std::size_t> dealt = deal(1);
            return dealt.empty() ? -1 : static_cast<int>(dealt.front());
        }
        for (std::size_t tried = 0; tried < count; ++tried) {
            position = pictures::nextIndex(position, static_cast<int>(count));
            const auto entry = static_cast<std::size_t>(position);
            if (excludedAt(entry) || (choice.passOver && passedOver.contains(pathAt(entry)))) continue;
            return position;
        }
        return -1;
    };
    // A preview that fails stops the change before the wallpaper is touched;
    // the selection stays on the new entry either way.
    const auto apply = [this](int entry) {
        show(entry);
        const std::string path = pathAt(static_cast<std::size_t>(entry));
        pictures::applyWallpaper(path);
        if (fileThere(path)) history_.record({path});
    };
    if (choice.passOver) {
        const auto pathOf = [this](int entry) { return pathAt(static_cast<std::size_t>(entry)); };
        pictures::changePassingOver(count, candidate, apply, pathOf, passedOver,
                                    [&pathOf](int entry) { return cannotBeRead(pathOf(entry)); });
        return;
    }
    const int entry = candidate();
    if (entry < 0) return;  // every picture taken out of the rotation
    apply(entry);
}

bool Changer::changeOnEveryMonitor(bool random) {
    const std::unique_ptr<pictures::MonitorWallpapers> wallpapers = pictures::MonitorWallpapers::open();
    if (!wallpapers) return false;
    const auto entryPath = [this](int entry) { return pathAt(static_cast<std::size_t>(entry)); };
    const std::size_t count = pictureCount();
    const std::vector<pictures::Orientation> orientations = wallpapers->orientations();
    pictures::MonitorChoice chosen;
    if (random) {
        // Distinct pictures from the deck, each of its monitor's orientation
        // where the list has one (a picture of unknown side suits any).
        std::vector<pictures::Orientation> known(count, pictures::Orientation::Unknown);
        std::vector<bool> read(count, false);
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
        const int position = walkPosition();
        for (std::size_t i = 0; i < count; ++i) {
            if (excludedAt(i) || (choice.passOver && passedOver.contains(pathAt(i)))) continue;
            if (static_cast<int>(i) <= position) current = static_cast<int>(entries.size());
            entries.push_back(static_cast<int>(i));
        }
        if (entries.empty()) return true;  // every picture taken out of the rotation
        chosen = pictures::choosePictures(static_cast<int>(entries.size()), current, false, 0, orientations, [&](int k) {
            return pictures::orientationOfFile(entryPath(entries[static_cast<std::size_t>(k)]));
        });
        for (int& k : chosen.entries) k = entries[static_cast<std::size_t>(k)];
        if (chosen.selection >= 0) chosen.selection = entries[static_cast<std::size_t>(chosen.selection)];
    }
    std::vector<std::string> sources;
    for (int entry : chosen.entries) sources.push_back(entryPath(entry));
    const int selectionBefore = selection_;
    const std::string walkBefore = walkFrom_;
    bool applied = false;
    try {
        // As with one picture: the window shows where the list now stands first.
        show(chosen.selection);
        applied = wallpapers->apply(sources);
    } catch (const std::exception&) {
        // Unattended: the pictures that cannot be read are passed over, and the
        // change is made again without them (each round leaves out one more).
        if (!choice.passOver) throw;
        bool passed = false;
        for (const std::string& source : sources) {
            if (passedOver.contains(source)) continue;
            const std::string why = readError(source);
            if (!why.empty()) passed = passedOver.add(source, why) || passed;
        }
        if (!passed) throw;
        // Again from where the walk stood, so that the pictures due with them still come.
        selection_ = selectionBefore;
        walkFrom_ = walkBefore;
        return changeOnEveryMonitor(random);
    }
    if (applied) {
        history_.record(sources);
    } else {
        const std::string path = tree_ ? (chosen.selection >= 0 ? entryPath(chosen.selection) : std::string())
                                       : selectedPath();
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
