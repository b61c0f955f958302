// The one way a C++ object of the toolkit takes the messages of a window: the
// object makes the window with createBound(), which subclasses it with the
// object as the subclass's reference data and records the object in a window
// property for objectOf(). From then on every message reaches
// the object's dispatch(); what dispatch() throws is reported through
// runEvent() and the message goes on to the window's own procedure, so nothing
// unwinds into the system's code. The binding ends when the window is
// destroyed (by the object or by the system, with a parent or owner); the
// object's destruction destroys a window still bound to it.
//
// Windows of our own classes use DefWindowProcW as the class procedure
// (registerClass), common controls their own: the binding works the same on both.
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

protected:
    BoundWindow() = default;
    virtual ~BoundWindow();

    // Registers a window class of ours whose procedure is DefWindowProcW.
    // Safe to call again. cursor null: no class cursor.
    static void registerClass(const wchar_t* name, UINT classStyle, LPCWSTR cursor = IDC_ARROW);

    // CreateWindowExW and the binding. Throws "Error creating window" when
    // the system makes no window.
    void createBound(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu);
    // Ends the binding, then destroys the window.
    void destroyWindow();

    // Every message of the window but WM_NCDESTROY.
    virtual LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // What the window would do with the message without this object.
    LRESULT defaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR idSubclass,
                                         DWORD_PTR refData);
    void unbind();

    HWND hwnd_ = nullptr;
};

}  // namespace ui
