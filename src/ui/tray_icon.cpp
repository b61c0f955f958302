#include "ui/tray_icon.h"

#include "platform/services.h"
#include "platform/text.h"

#include <shellapi.h>

#include <algorithm>

namespace ui {
namespace {

// The first n characters of text; a surrogate pair is never cut in two.
std::wstring firstCharacters(const std::wstring& text, size_t n) {
    size_t units = 0;
    size_t count = 0;
    while (units < text.size() && count < n) {
        bool pair = text[units] >= 0xD800 && text[units] <= 0xDBFF && units + 1 < text.size() &&
                    text[units + 1] >= 0xDC00 && text[units + 1] <= 0xDFFF;
        units += pair ? 2 : 1;
        ++count;
    }
    return text.substr(0, units);
}

}  // namespace

TrayIcon::~TrayIcon() {
    // Always once the shell has been given the icon, even when it refused it: a
    // refusal may have been a timeout of a shell that took the icon all the same.
    if (handle() && !waiting_) notify(NIM_DELETE);
    added_ = false;
}

void TrayIcon::create(Wnd& owner, int iconId, Adding adding) {
    owner_ = &owner;
    iconId_ = iconId;
    if (adding == Adding::Later) {
        waiting_ = true;
        return;
    }
    makeWindow();
    // The hint is empty until someone sets it, and so is the tooltip.
    SetWindowTextW(handle(), tooltip_.c_str());
    added_ = notify(NIM_ADD);
}

void TrayIcon::makeWindow() {
    registerClass(kWindowClass, 0);
    // A top-level window that is never shown: message-only windows get no
    // broadcasts, and "TaskbarCreated" is one.
    createWindow(nullptr, nullptr, kWindowClass, WS_POPUP, WS_EX_TOOLWINDOW, at(0, 0, 0, 0).hidden());
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    image_ = loadSmallIcon(iconId_, systemDpi());  // the notification area's small-icon size
}

void TrayIcon::add() {
    if (!waiting_) return;
    waiting_ = false;
    if (!handle()) makeWindow();
    added_ = notify(NIM_ADD);
    // The window shows the tooltip once the shell has been given it.
    SetWindowTextW(handle(), tooltip_.c_str());
}

bool TrayIcon::addOrModify() {
    // A shell that still holds the icon (a refusal that was only a timeout, or a
    // notification area that kept its icons) refuses to add it again.
    return notify(NIM_ADD) || notify(NIM_MODIFY);
}

bool TrayIcon::notify(DWORD message) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = handle();
    data.uID = kIconId;
    if (message != NIM_DELETE) {
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = kCallbackMessage;
        data.hIcon = image_.get();
        std::copy(tooltip_.begin(), tooltip_.end(), data.szTip);
    }
    return platform::services().notifyIcon(message, data);
}

void TrayIcon::setHint(const std::string& hint) {
    if (hint == this->hint()) return;
    Wnd::setHint(hint);
    tooltip_ = firstCharacters(platform::widen(hint), kTooltipLength);
    if (!handle() || waiting_) return;
    SetWindowTextW(handle(), tooltip_.c_str());
    if (added_) {
        notify(NIM_MODIFY);
    } else {
        added_ = addOrModify();
    }
}

void TrayIcon::chooseDefault() {
    if (!popupMenu) return;
    for (MenuItem* item : popupMenu->items()) {
        if (item->isDefault && item->enabled && item->visible && !item->separator()) {
            item->click();
            return;
        }
    }
}

MenuItem* TrayIcon::trackSystemMenu(PopupMenu& menu, POINT at, HWND owner) {
    const platform::Menu owned = menu.build();
    HMENU built = owned.get();
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(built, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                                     at.x, at.y, owner, nullptr));
    return menu.itemOf(chosen);
}

void TrayIcon::popupAt(POINT at) {
    if (!popupMenu) return;
    // The items' states as they are now (what can be done changes without the menu).
    if (popupMenu->onPopup) popupMenu->onPopup(popupMenu);
    HWND active = GetActiveWindow();
    if (!active && owner_) active = owner_->handle();
    if (active) SendMessageW(active, WM_CANCELMODE, 0, 0);
    // Without this the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(handle());
    MenuItem* chosen = menuTracker ? menuTracker(*popupMenu, at, handle()) : trackSystemMenu(*popupMenu, at, handle());
    SetForegroundWindow(handle());
    PostMessageW(handle(), WM_NULL, 0, 0);
    // The item runs after the menu is gone, so a window it shows keeps the foreground.
    if (chosen) chosen->click();
}

void TrayIcon::mouseAction(UINT mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
        marked_[Left] = true;
        break;
    case WM_RBUTTONDOWN:
        marked_[Right] = true;
        break;
    case WM_MBUTTONDOWN:
        marked_[Middle] = true;
        break;
    case WM_LBUTTONUP:
        // A single left click does nothing.
        marked_[Left] = false;
        break;
    case WM_MBUTTONUP:
        marked_[Middle] = false;
        break;
    case WM_RBUTTONUP:
        if (marked_[Right]) {
            marked_[Right] = false;
            POINT at{};
            GetCursorPos(&at);
            popupAt(at);
        }
        break;
    case WM_LBUTTONDBLCLK:
        chooseDefault();
        break;
    default:
        // Movement, and the second press of a right or middle double-click: nothing.
        break;
    }
}

LRESULT TrayIcon::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kCallbackMessage) {
        if (wParam == kIconId) runEvent([&] { mouseAction(static_cast<UINT>(LOWORD(lParam))); });
        return 0;
    }
    if (msg == kQueryAdded) return added_ ? 1 : 0;
    if (taskbarCreated_ && msg == taskbarCreated_ && !waiting_) {
        // The shell's notification area was made anew: the icon comes back with
        // the current tooltip, so the hint keeps following the caption.
        added_ = addOrModify();
        return 0;
    }
    return Wnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
