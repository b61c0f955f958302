// The changer: what is shown and what is put on the desktop, whatever asks
// for it. It owns the folder and its pictures (in the file list's order), the
// selection, the choice of the next or a random picture, the history of what
// was put on the desktop, and the apply (one picture, or one per monitor).
// The main window's file list shows its folder and selection; the tray menu,
// the timer, the keys, the command line and a second start all come here
// through the command table (app/core/commands.h).
#pragma once

#include "app/core/commands.h"
#include "pictures/core/deck.h"
#include "pictures/core/exclusions.h"
#include "pictures/core/passed_over.h"
#include "pictures/core/picture_history.h"
#include "pictures/core/picture_tree.h"
#include "pictures/core/placement.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui { class FileListBox; }

namespace app {

// The pictures a change chooses from: a folder and the names of its pictures
// in the order the file list shows them.
struct PictureList {
    std::string folder;
    std::vector<std::string> names;
};

// Sets up a file list (shown or not) to take the files the program lists as pictures.
void takePictures(ui::FileListBox& list);
// The pictures of a folder as the file list would list them, without a window.
PictureList listPictures(const std::string& folder);

class Changer {
public:
    // How a change chooses, as the window's switches say.
    struct Choice {
        bool random = false;       // "Случайная картинка"
        bool eachMonitor = false;  // "Разные картинки на мониторах"
        // Nobody asked for this change at this moment (the timer, the change
        // at start, a command from outside): a picture that cannot be shown
        // is passed over for the next one, at most once round the collection.
        bool passOver = false;
        // "Расположение": set before every command that may put a picture on the desktop.
        pictures::Placement placement = pictures::Placement::System;
    };
    Choice choice;

    // The selection has moved (by a change): the window follows it. What it
    // raises (a preview that fails) stops the change before the desktop is touched.
    std::function<void()> onSelectionMoved;
    // The window whose monitor "apply" serves; null: none (all monitors).
    HWND window = nullptr;

    // The list as the file list now shows it, and the selection (-1: none).
    void setList(PictureList list, int selection);
    // "Картинки из вложенных папок": the pictures of the whole tree under the
    // list's folder, read elsewhere; next, random, the monitors and "never"
    // then take theirs, in the tree's order. Null: the list's own pictures.
    void setTree(std::shared_ptr<const pictures::TreeReading> tree);
    const pictures::TreeReading* tree() const { return tree_.get(); }
    // How many pictures a change chooses from (excluded ones counted).
    std::size_t pictureCount() const;
    // A change shows a picture the list does not hold (one of a sub-folder):
    // the window previews it. What it raises stops the change as a failing
    // preview does.
    std::function<void(const std::string& path)> onShowOther;
    // The pictures an unattended change passed over in this session.
    pictures::PassedOver passedOver;
    void setSelection(int selection) { selection_ = selection; }
    const PictureList& list() const { return list_; }
    int selection() const { return selection_; }
    // The folder and the selected name; empty when nothing is selected.
    std::string selectedPath() const;

    // --- the commands ---
    // Carries out one of the commands above (next, previous, random, apply,
    // set with its file); false for the commands that are not the changer's
    // (show, exit). "Previous" with nothing to go back to raises.
    bool run(Command command, const std::string& file);

    // Forward through the history after steps back; then the next picture of
    // the list (a random one when chosen so; with eachMonitor one per monitor).
    void next();
    // Back through the history; false when there is nothing to go back to.
    bool previous();
    // A random picture now (one per monitor with eachMonitor), whatever the choice says.
    void random();
    // The selected picture on the desktop (with eachMonitor, on the window's monitor).
    void applySelected();
    // The picture file at path (a full path) on the desktop; in the folder
    // listed it becomes the selection. Raises when there is no such file.
    void set(const std::string& path);

    // "Больше не показывать эту картинку": takes the picture on the desktop
    // (as currentPicture(window)) out of the rotation for good, tells
    // onExclusionsChanged, and changes to the next picture at once. False
    // when the program has put no picture on the desktop.
    bool never();
    // The pictures taken out of the rotation: next and random pass them by;
    // picked by hand, they are shown and applied as any other.
    pictures::Exclusions exclusions;
    // The exclusions have changed: the settings file keeps them.
    std::function<void()> onExclusionsChanged;

    bool canGoBack() const;
    // The picture on the desktop put there by the program; with one per
    // monitor, the one on the monitor that shows the window (the first
    // monitor's where none does). Empty when there is none.
    std::string currentPicture(HWND shownOn = nullptr) const;

    const pictures::PictureHistory& history() const { return history_; }
    // The history kept across restarts; in the tree the walk goes on after its current picture.
    void setHistory(pictures::PictureHistory history);

private:
    // A new picture (or one per monitor) from the list.
    void change(bool random);
    // One path per monitor; false where one bitmap has to serve all monitors.
    bool changeOnEveryMonitor(bool random);
    // Moves the selection to the picture at path when the list holds it.
    void follow(const std::string& path);
    // The entry of the list at path; -1 when the list does not hold it.
    int listIndexOf(const std::string& path) const;
    // The full path of entry of the pictures a change chooses from.
    std::string pathAt(std::size_t entry) const;
    bool excludedAt(std::size_t entry) const;
    // The entry the walk stands on: the selection, or in the tree the picture
    // last shown; -1: before the first.
    int walkPosition() const;
    // The selection or the preview moves to entry (the window follows).
    void show(int entry);
    void moveSelection(int selection);
    // Puts a history entry back on the desktop.
    void putBack(const pictures::PictureHistory::Entry& entry);
    // count distinct entries of the list from the shuffled deck kept beside
    // the program (fewer when the list holds fewer); fits as Deck::deal's.
    std::vector<std::size_t> deal(std::size_t count,
                                  const std::function<bool(std::size_t, std::size_t)>& fits = nullptr);

    PictureList list_;
    std::shared_ptr<const pictures::TreeReading> tree_;
    std::string walkFrom_;  // in the tree: the path of the picture the walk stands on
    std::unique_ptr<pictures::Deck> deck_;
    std::vector<std::uint64_t> keys_;  // the deck's key of each picture chosen from; empty until a deal
    int selection_ = -1;
    pictures::PictureHistory history_;
};

}  // namespace app
