/*
 * Builds a new native popup menu from items_ each time it is shown, numbering the commands by
 * position from 1. It then maps the returned command back to its item and runs the item's click
 * through runEvent. The menu is destroyed before the click runs.
 */
#include "platform/ui/popup_menu.h"

#include "platform/text.h"

namespace ui {

HMENU PopupMenu::build() const {
    HMENU menu = CreatePopupMenu();
    for (size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = *items_[i];
        // Numbering starts at 1 because TrackPopupMenuEx with TPM_RETURNCMD returns 0 when nothing
        // is chosen.
        UINT id = static_cast<UINT>(i + 1);
        if (item.separator()) {
            AppendMenuW(menu, MF_SEPARATOR, id, nullptr);
            continue;
        }
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), id,
                    platform::widen(item.caption).c_str());
        if (item.isDefault) SetMenuDefaultItem(menu, id, FALSE);
    }
    return menu;
}

MenuItem* PopupMenu::popupAt(int x, int y, HWND owner) {
    HMENU menu = build();
    UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y, owner, nullptr));
    DestroyMenu(menu);
    // 0 means the menu was dismissed; command n is items_[n - 1].
    if (chosen == 0 || chosen > items_.size()) return nullptr;
    MenuItem* item = items_[chosen - 1];
    runEvent([item] { item->click(); });
    return item;
}

}  // namespace ui
