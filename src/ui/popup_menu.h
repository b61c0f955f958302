// A popup menu of items that live elsewhere (the form holds them as members).
// A caption "-" makes a separator; the default item is drawn bold. A hidden
// item is left out of the menu; a checked one shows a check mark.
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

    std::string caption;
    bool isDefault = false;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    NotifyEvent onClick;
};

class PopupMenu : public Component {
public:
    void add(MenuItem& item) { items_.push_back(&item); }
    const std::vector<MenuItem*>& items() const { return items_; }

    // Builds the menu from the items as they are now: one entry per visible
    // item, in the items' order, the entry of items()[i] with the command i + 1.
    platform::Menu build() const;

    // Raised before the menu opens, to bring its items up to date.
    NotifyEvent onPopup;

private:
    std::vector<MenuItem*> items_;
};

}  // namespace ui
