/*
 * Wraps the list box and combo box controls by sending them their messages, turning text between
 * the program's narrow strings and the wide strings the controls take. A selection change reaches
 * the parent as WM_COMMAND, which the parent's dispatch hands back to the control's reflected().
 * That method raises the events inside runEvent, so a handler that throws is reported and goes no
 * further. Selecting in code (setItemIndex) sends no such notification and so raises no event.
 */
#include "platform/ui/lists.h"

#include "platform/text.h"

namespace ui {
namespace {

// Asks for the length first and then the text. A bad index answers with a negative error value and
// gives an empty string. The buffer has one more place for the terminator, and narrow uses the
// count actually copied.
std::string itemText(HWND hwnd, UINT lengthMsg, UINT textMsg, int index) {
    LRESULT n = SendMessageW(hwnd, lengthMsg, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
    n = SendMessageW(hwnd, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return n < 0 ? std::string() : platform::narrow(buffer.c_str(), static_cast<int>(n));
}

}  // namespace

// LBS_NOINTEGRALHEIGHT keeps the asked height instead of rounding it down to whole lines;
// LB_SETITEMHEIGHT with index 0 sets the one fixed line height of the list.
void ListBox::create(Wnd& parent, const WndArgs& args, int itemHeight) {
    createWindow(&parent, nullptr, L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                 WS_EX_CLIENTEDGE, args, colors::window);
    setTabStop(true);
    SendMessageW(handle(), LB_SETITEMHEIGHT, 0, itemHeight);
}

void ListBox::clear() { SendMessageW(handle(), LB_RESETCONTENT, 0, 0); }

// Without LBS_SORT the line goes at the end; returns its index, or a negative error value.
int ListBox::addItem(const std::string& text) {
    return static_cast<int>(
        SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::widen(text).c_str())));
}

// An index of -1 appends at the end.
void ListBox::insertItem(int index, const std::string& text) {
    SendMessageW(handle(), LB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(platform::widen(text).c_str()));
}

int ListBox::count() const { return static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0)); }

std::string ListBox::item(int index) const { return itemText(handle(), LB_GETTEXTLEN, LB_GETTEXT, index); }

int ListBox::itemHeight() const { return static_cast<int>(SendMessageW(handle(), LB_GETITEMHEIGHT, 0, 0)); }

// -1 when nothing is selected.
int ListBox::itemIndex() const { return static_cast<int>(SendMessageW(handle(), LB_GETCURSEL, 0, 0)); }

void ListBox::setItemIndex(int index) { SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

// Virtual so that FileListBox can raise its second event after this one.
void ListBox::selectionChangedByUser() {
    if (onClick) runEvent([this] { onClick(this); });
}

// Only LBN_SELCHANGE is taken; returning true makes the parent answer with result.
bool ListBox::reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        selectionChangedByUser();
        result = 0;
        return true;
    }
    return false;
}

// The base runs first, so onClick comes before onChange; each runs under its own runEvent, so a
// failing onClick doesn't stop onChange.
void FileListBox::selectionChangedByUser() {
    ListBox::selectionChangedByUser();
    if (onChange) runEvent([this] { onChange(this); });
}

// WndArgs sizes are passed on to createWindow as given.
void DriveComboBox::create(Wnd& parent, const WndArgs& args) {
    // The window's height is the closed box plus the dropped list.
    WndArgs combo = args;
    // Room for eight dropped lines of 16 units: an asked height of 21 gives a window 149 high.
    combo.height = args.height + 8 * 16;
    createWindow(&parent, nullptr, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, combo, colors::window);
    setTabStop(true);
    // The selection field's height makes the closed box as high as asked.
    RECT closed{};
    GetWindowRect(handle(), &closed);
    // Index -1 asks for the height of the selection field; frame is the rest of the closed box.
    // With a closed box 22 high and a field of 16, frame is 6, and an asked height of 24 sets the
    // field to 18.
    int field = static_cast<int>(SendMessageW(handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    int frame = (closed.bottom - closed.top) - field;
    // When frame is not positive or the asked height is not above it, the field keeps its default
    // height.
    if (frame > 0 && args.height > frame)
        SendMessageW(handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), args.height - frame);
}

void DriveComboBox::clear() { SendMessageW(handle(), CB_RESETCONTENT, 0, 0); }

int DriveComboBox::addItem(const std::string& text) {
    return static_cast<int>(
        SendMessageW(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::widen(text).c_str())));
}

int DriveComboBox::count() const { return static_cast<int>(SendMessageW(handle(), CB_GETCOUNT, 0, 0)); }

std::string DriveComboBox::item(int index) const {
    return itemText(handle(), CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

int DriveComboBox::itemIndex() const { return static_cast<int>(SendMessageW(handle(), CB_GETCURSEL, 0, 0)); }

void DriveComboBox::setItemIndex(int index) { SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

// Only CBN_SELCHANGE is taken; other combo notifications go on to default handling.
bool DriveComboBox::reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        if (onChange) runEvent([this] { onChange(this); });
        result = 0;
        return true;
    }
    return false;
}

}  // namespace ui
