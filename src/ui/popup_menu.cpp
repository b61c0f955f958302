#include "ui/popup_menu.h"

#include "platform/text.h"

namespace ui {

platform::Menu PopupMenu::build() const {
    platform::Menu owned(CreatePopupMenu());
    HMENU menu = owned.get();
    for (size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = *items_[i];
        UINT id = static_cast<UINT>(i + 1);
        if (!item.visible) continue;
        if (item.separator()) {
            AppendMenuW(menu, MF_SEPARATOR, id, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) | (item.checked ? MF_CHECKED : 0);
        AppendMenuW(menu, flags, id, platform::widen(item.caption).c_str());
        if (item.isDefault) SetMenuDefaultItem(menu, id, FALSE);
    }
    return owned;
}

}  // namespace ui
