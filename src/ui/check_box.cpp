/*
 * Drives a system BUTTON as a plain check box: its state changes only through setChecked, which
 * raises onClick.
 */
#include "ui/check_box.h"

namespace ui {

void CheckBox::create(Wnd& parent, const WndArgs& args, bool checked) {
    // A plain (not automatic) check box: every toggle goes through setChecked.
    createWindow(&parent, nullptr, L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0, args);
    setTabStop(true);
    if (checked) SendMessageW(handle(), BM_SETCHECK, BST_CHECKED, 0);
}

bool CheckBox::checked() const {
    return SendMessageW(handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::setChecked(bool checked) {
    // Same state: no message is sent and no onClick is raised.
    if (this->checked() == checked) return;
    SendMessageW(handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (onClick) onClick(this);
}

bool CheckBox::reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // A click only toggles through setChecked, which raises onClick; runEvent reports what it
        // throws.
        runEvent([this] { setChecked(!checked()); });
        result = 0;
        return true;
    }
    return false;
}

}  // namespace ui
