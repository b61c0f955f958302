/*
 * Builds a system popup menu from the MenuItem tree and maps its command ids back to items.
 * appendItems and forEachItem number the items in the same depth-first order, counting hidden
 * items and their children too. So a command from the built menu leads back to the item it was
 * built from as long as the tree is unchanged.
 */
#include "ui/popup_menu.h"

#include "platform/text.h"

#include <functional>

namespace ui {
namespace {

// Calls visit with each item and its command, depth first.
void forEachItem(const std::vector<MenuItem*>& items, UINT& command,
                 const std::function<void(MenuItem&, UINT)>& visit) {
    for (MenuItem* item : items) {
        visit(*item, ++command);
        forEachItem(item->items(), command, visit);
    }
}

// Appends the visible items to menu; command counts as forEachItem does.
void appendItems(HMENU menu, const std::vector<MenuItem*>& items, UINT& command) {
    for (const MenuItem* item : items) {
        // The id is taken before the visibility check, so a hidden item still uses up a number and
        // the count stays in step with forEachItem.
        const UINT id = ++command;
        platform::Menu sub;
        if (item->submenu()) {
            sub.reset(CreatePopupMenu());
            appendItems(sub.get(), item->items(), command);
        }
        if (!item->visible) continue;
        const std::wstring caption = platform::widen(item->caption);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        info.wID = id;
        if (item->separator()) {
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask |= MIIM_STRING | MIIM_STATE;
            info.fType = MFT_STRING | (item->radio ? MFT_RADIOCHECK : 0);
            info.fState = (item->enabled ? MFS_ENABLED : MFS_GRAYED) | (item->checked ? MFS_CHECKED : 0);
            info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
            if (sub) {
                info.fMask |= MIIM_SUBMENU;
                info.hSubMenu = sub.get();
            }
        }
        // The menu owns a submenu once it holds it.
        if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) continue;
        if (info.hSubMenu) sub.release();
        if (item->isDefault) SetMenuDefaultItem(menu, id, FALSE);
    }
}

}  // namespace

void MenuItem::checkRadio(const MenuItem& item) {
    for (MenuItem* each : items_)
        if (each->radio) each->checked = each == &item;
}

platform::Menu PopupMenu::build() const {
    platform::Menu owned(CreatePopupMenu());
    UINT command = 0;
    appendItems(owned.get(), items_, command);
    return owned;
}

MenuItem* PopupMenu::itemOf(UINT command) const {
    MenuItem* found = nullptr;
    UINT counted = 0;
    forEachItem(items_, counted, [&](MenuItem& item, UINT id) {
        // The whole tree is walked even after a match. Command 0 matches nothing, since numbering
        // starts at 1.
        if (id == command) found = &item;
    });
    return found;
}

}  // namespace ui
