// Accessible objects of the toolkit's controls, so that a screen reader learns
// their name, role and state and can run their default action.
//
// A control (AccessibleControl, which every Wnd is) answers WM_GETOBJECT for
// its client area with an IAccessible that wraps the system's standard object
// of the window: place, parent, hit test, navigation and the children come from
// the system. A control with a role of its own gives its name, role, state,
// keyboard shortcut and default action itself; one with the system's role (0)
// keeps the system's role and gives the name only where it has one (else the
// system's, which for an edit box is the text of the label before it). Either
// way the object says it is focusable only when the control can take the focus.
// The object holds only the window handle, so it may outlive the control: once
// the window is gone its calls fail.
//
// The default action is not run inside the screen reader's call: the object
// posts accessibleActionMessage() to the control's window, and the control runs
// it from the message loop, where a message box it opens cannot hold the caller up.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class AccessibleControl {
public:
    // ROLE_SYSTEM_*; 0 leaves the role, and the name where none is given, to the system.
    virtual long accessibleRole() const { return 0; }
    // Empty: no name (a role of its own) or the system's (role 0).
    virtual std::string accessibleName() const { return {}; }
    // STATE_SYSTEM_* bits added to the system's; unavailable follows the window's enabled state.
    virtual long accessibleState() const { return 0; }
    // The key that works the control ("Alt+Р"); empty when there is none.
    virtual std::string accessibleShortcut() const { return {}; }
    // The name of the default action; empty when there is none.
    virtual std::string accessibleAction() const { return {}; }
    // Whether the control can ever take the keyboard focus.
    virtual bool accessibleFocusable() const { return false; }

protected:
    AccessibleControl() = default;
    ~AccessibleControl() = default;
};

// The answer to WM_GETOBJECT for the window of control; 0 when the request is
// not for the client area (or the object cannot be made), and the default
// procedure should answer. What the object says comes from the toolkit object
// bound to the window, or from source for a window the toolkit does not bind
// (a part of a control; source must live as long as the window).
LRESULT accessibleObject(HWND control, WPARAM wParam, LPARAM lParam, const AccessibleControl* source = nullptr);

// The message that runs a control's default action.
UINT accessibleActionMessage();

}  // namespace ui
