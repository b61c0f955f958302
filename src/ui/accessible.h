// Accessible objects of the controls the toolkit draws itself, so that a screen
// reader learns their caption, role and state and can run their default action.
//
// A control with a role of its own (Wnd::accessibleRole) answers WM_GETOBJECT
// for its client area with an IAccessible that wraps the system's standard
// object of the window: place, parent, hit test and navigation come from the
// system, name, role, state and the default action from the control. The
// object holds only the window handle, so it may outlive the control: once the
// window is gone its calls fail.
//
// The default action is not run inside the screen reader's call: the control
// posts itself accessibleActionMessage() and runs it from the message loop,
// where a message box it opens cannot hold the caller up.
#pragma once

#include <windows.h>

namespace ui {

class Wnd;

// The answer to WM_GETOBJECT; 0 when the request is not for the client area
// (or the object cannot be made), and the default procedure should answer.
LRESULT accessibleObject(Wnd& control, WPARAM wParam, LPARAM lParam);

// The message that runs a control's default action.
UINT accessibleActionMessage();

}  // namespace ui
