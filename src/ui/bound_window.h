// The one way a C++ object of the toolkit takes the messages of a window: the
// object makes the window with createBound() and is recorded, for objectOf(),
// in a table of the process's own. From then on every message reaches the object's
// dispatch(); what dispatch() throws is reported through runEvent() and the
// message goes on to the window's own procedure, so nothing unwinds into the
// system's code. The binding ends when the window is destroyed (by the object
// or by the system, with a parent or owner); the object's destruction destroys
// a window still bound to it.
//
// Windows of our own classes (registerClass) are bound at their first message,
// WM_NCCREATE, by the class procedure, which finds the object in the creation
// parameters: the object sees WM_NCCREATE, WM_CREATE and the first WM_SIZE like
// any later message. The system's controls run their own class procedure, so
// they are subclassed once CreateWindowExW returns: our procedure takes the
// place of theirs and passes on to it what the object leaves.
#pragma once

#include <windows.h>

namespace ui {

class BoundWindow {
public:
    BoundWindow(const BoundWindow&) = delete;
    BoundWindow& operator=(const BoundWindow&) = delete;

    // The window, or null before it is made and once it is destroyed.
    HWND handle() const { return hwnd_; }

    // The object bound to a window, or null.
    static BoundWindow* objectOf(HWND hwnd);
    // The same, and also for a system control of this thread still being made
    // (with a control id), which is bound from then on: its parent may ask
    // about it before the control is made (an owner-drawn box measuring its
    // items). Its own messages reach the object once it is made.
    static BoundWindow* objectOrBeingMade(HWND hwnd);

protected:
    BoundWindow() = default;
    virtual ~BoundWindow();

    // Registers a window class of ours, whose procedure binds its windows to
    // their objects. Safe to call again. cursor null: no class cursor. The
    // icons (shared ones, which live as long as the program) are the class's.
    static void registerClass(const wchar_t* name, UINT classStyle, LPCWSTR cursor = IDC_ARROW, HICON icon = nullptr,
                              HICON smallIcon = nullptr);
    // The class of the window gets these icons, when an earlier registration gave it others.
    static void setClassIcons(HWND hwnd, HICON icon, HICON smallIcon);

    // CreateWindowExW and the binding. Throws "Error creating window" when
    // the system makes no window, and "Error subclassing window" when a
    // system control cannot be subclassed (the window is destroyed again).
    void createBound(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu);
    // Ends the binding, then destroys the window.
    void destroyWindow();

    // Every message of the window but WM_NCDESTROY.
    virtual LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // What the window would do with the message without this object.
    LRESULT defaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK classProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The procedure of a subclassed system control.
    static LRESULT CALLBACK controlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Puts controlProc in the place of the control's own procedure; false when the system cannot.
    bool subclass(HWND hwnd);
    // Records the object as the window's; false when it cannot be.
    bool bind(HWND hwnd);
    // A message for the object; the window's own procedure answers when
    // dispatch() throws, and takes WM_NCDESTROY, which ends the binding.
    LRESULT receive(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The window's own procedure: DefWindowProcW for ours, the control's for a system control.
    LRESULT ownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const;
    void unbind();

    HWND hwnd_ = nullptr;
    WNDPROC systemProc_ = nullptr;  // a system control's own procedure, which comes after ours
};

}  // namespace ui
