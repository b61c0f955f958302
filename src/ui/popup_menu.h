// A popup menu of items that live elsewhere (the form holds them as members).
// A caption "-" makes a separator; the default item is drawn bold. A hidden
// item is left out of the menu; a checked one shows a check mark, or a dot
// when it is a radio item. An item that holds items is a submenu: it opens
// them beside itself and runs nothing of its own. The menu is the system's,
// so the keyboard and screen readers work in it as in any other.
#pragma once

#include "platform/handles.h"
#include "ui/event.h"

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

class MenuItem : public Component {
public:
    MenuItem() = default;
    explicit MenuItem(std::string caption, bool isDefault = false) : caption(std::move(caption)), isDefault(isDefault) {}

    bool separator() const { return caption == "-"; }
    // Raises onClick directly; exceptions reach the caller.
    void click() {
        if (onClick) onClick(this);
    }

    // Makes this item a submenu: item comes after the items added before.
    void add(MenuItem& item) { items_.push_back(&item); }
    const std::vector<MenuItem*>& items() const { return items_; }
    bool submenu() const { return !items_.empty(); }

    // Checks item, one of this submenu's radio items, and unchecks the others.
    void checkRadio(const MenuItem& item);

    std::string caption;
    bool isDefault = false;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    // Drawn as one of a group of which one is chosen (MFT_RADIOCHECK).
    bool radio = false;
    NotifyEvent onClick;

private:
    std::vector<MenuItem*> items_;
};

class PopupMenu : public Component {
public:
    void add(MenuItem& item) { items_.push_back(&item); }
    const std::vector<MenuItem*>& items() const { return items_; }

    // Builds the menu from the items as they are now: one entry per visible
    // item, in the items' order, submenus with theirs. Every item has a
    // command of its own, counted from 1 through the items and, after each
    // submenu, through its items first (itemOf gives the item back).
    platform::Menu build() const;
    // The item of a command of the built menu; null for 0 or one not there.
    MenuItem* itemOf(UINT command) const;

    // Raised before the menu opens, to bring its items up to date.
    NotifyEvent onPopup;

private:
    std::vector<MenuItem*> items_;
};

}  // namespace ui
