// The notification-area icon of a form, with an invisible window of its own
// through which the shell reports the mouse actions over the icon.
//
// Mouse rules: a right press and release over the icon opens the menu where the
// mouse is at the release; a left double-click chooses the menu's first enabled
// default item; a single left click, the middle button and mere movement do
// nothing. A press marks its button and the release clears the mark and counts
// only if it was set; the second press of a double-click sets no mark, so the
// second release of a right double-click opens no menu.
//
// The icon is added by create() with an empty tooltip, or, when create() is
// told to leave it for later, by add() with the tooltip the hint has set by
// then; a refused icon stays absent until the next change of the hint tries
// again. When the shell's
// notification area is made anew (the shell broadcasts "TaskbarCreated"), the
// icon is added again. Where an add is tried again and the shell refuses it
// because it still holds the icon, the icon is modified instead. The
// destructor always removes it.
//
// The window's text is the tooltip as given to the shell, and the window
// answers kQueryAdded, so a program outside can see what the icon shows.
#pragma once

#include "platform/handles.h"
#include "ui/popup_menu.h"
#include "ui/private_messages.h"
#include "ui/wnd.h"

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

class TrayIcon : public Wnd {
public:
    // The private message the shell sends to the icon's window; lParam carries
    // the mouse message (WM_MOUSEMOVE, WM_xBUTTONDOWN, WM_xBUTTONUP, WM_xBUTTONDBLCLK).
    static constexpr UINT kCallbackMessage = messages::kTrayCallback;
    // Answered with 1 while the shell holds the icon, 0 otherwise.
    static constexpr UINT kQueryAdded = messages::kTrayQueryAdded;
    static constexpr UINT kIconId = 1;
    // The tooltip shows this many characters of the hint at most.
    static constexpr size_t kTooltipLength = 63;
    static constexpr const wchar_t* kWindowClass = L"MurvaneTrayIcon";

    TrayIcon() = default;
    ~TrayIcon() override;

    enum class Adding { Now, Later };
    // Makes the icon's window and adds the icon: the icon resource iconId of
    // the executable at 16 × 16, an empty tooltip and kCallbackMessage. owner's
    // mouse mode is cancelled before the menu opens when no window is active.
    // Adding::Later makes nothing yet: the hint is kept, and the window is
    // made and the icon handed to the shell by add().
    void create(Wnd& owner, int iconId, Adding adding = Adding::Now);
    // Makes the window and adds the icon that create() left for later, with the
    // tooltip of the hint set since. Does nothing once the icon has been added
    // or tried.
    void add();

    // The tooltip becomes the first 63 characters of the hint. The same text
    // again does nothing; a different one updates the icon, or adds it when
    // the shell refused it before (not while it waits for add()).
    void setHint(const std::string& hint) override;
    // The text the shell was last given as the tooltip.
    const std::wstring& tooltip() const { return tooltip_; }
    bool added() const { return added_; }

    // Opens the menu at a screen position, as the right button does: the active
    // window's mouse mode is cancelled and the icon's window made the
    // foreground window before, and once more after; then the chosen item runs.
    void popupAt(POINT at);
    // Runs the first item of the menu that is the default item and enabled.
    void chooseDefault();

    PopupMenu* popupMenu = nullptr;

    // Shows the menu at a screen position for the owner window and returns the
    // chosen item without running it, or null. Empty: the system's popup menu.
    using MenuTracker = std::function<MenuItem*(PopupMenu& menu, POINT at, HWND owner)>;
    MenuTracker menuTracker;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    enum Button { Left, Right, Middle, ButtonCount };

    bool notify(DWORD message);
    // NIM_ADD, or NIM_MODIFY when the shell refuses the add.
    bool addOrModify();
    void mouseAction(UINT mouseMessage);
    static MenuItem* trackSystemMenu(PopupMenu& menu, POINT at, HWND owner);

    void makeWindow();

    Wnd* owner_ = nullptr;
    int iconId_ = 0;
    platform::Icon image_;
    std::wstring tooltip_;
    bool added_ = false;
    bool waiting_ = false;  // created with Adding::Later, add() not yet run
    bool marked_[ButtonCount] = {};
    UINT taskbarCreated_ = 0;
};

}  // namespace ui
