// The drive box, folder list and file list: plain list controls at their
// places with their settings. Filling them and linking them to each other is
// the picture browser's work.
#pragma once

#include "platform/ui/wnd.h"

namespace ui {

// A list box of text lines with a fixed line height.
class ListBox : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args, int itemHeight);

    void clear();
    int addItem(const std::string& text);
    void insertItem(int index, const std::string& text);
    int count() const;
    std::string item(int index) const;
    int itemHeight() const;

    int itemIndex() const;
    // Selects the entry (-1: none) through LB_SETCURSEL; raises no event.
    void setItemIndex(int index);

    // The user changed the selection.
    NotifyEvent onClick;

protected:
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    virtual void selectionChangedByUser();
};

class DirectoryListBox : public ListBox {
public:
    void create(Wnd& parent, const WndArgs& args) { ListBox::create(parent, args, 16); }
};

class FileListBox : public ListBox {
public:
    enum FileType : unsigned { ReadOnly = 1, Hidden = 2, System = 4, VolumeId = 8, Directory = 16, Archive = 32,
                               Normal = 64 };

    void create(Wnd& parent, const WndArgs& args) { ListBox::create(parent, args, 13); }

    std::string mask = "*.*";
    unsigned fileType = Normal;

    // The user changed the selection: raised after onClick.
    NotifyEvent onChange;

protected:
    void selectionChangedByUser() override;
};

// A drop-down list of drives: the closed box is as high as args say, the list
// drops below it.
class DriveComboBox : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args);

    void clear();
    int addItem(const std::string& text);
    int count() const;
    std::string item(int index) const;
    int itemIndex() const;
    // Selects the entry (-1: none); raises no event.
    void setItemIndex(int index);

    // The user changed the selection.
    NotifyEvent onChange;

protected:
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ui
