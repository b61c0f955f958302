// Owners of the handles the program opens. Each owner closes its handle exactly
// once, when it goes out of scope, on every path out of that scope, exceptions
// included; moving an owner hands the handle on. Nothing outside this file
// calls CloseHandle, FindClose, RegCloseKey, DeleteObject, DestroyIcon,
// DestroyMenu, DestroyWindow of a plain window, FreeLibrary, IUnknown::Release, or pairs
// SelectObject, BeginPaint/EndPaint and GetDC/ReleaseDC by hand. Whatever else
// has to be undone at the end of a scope (a redraw turned off, an open
// clipboard, a locked memory block) is undone by a ScopeExit.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Runs an action once at the end of its scope, on every path out of it,
// exceptions included:
//   const platform::ScopeExit closeClipboard([] { CloseClipboard(); });
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) noexcept : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

// One owned handle. Traits give its type, the value that means "none", which
// values are real handles, and how one is closed.
template <typename Traits>
class Owned {
public:
    using Handle = typename Traits::Handle;

    Owned() noexcept = default;
    explicit Owned(Handle handle) noexcept : handle_(handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Traits::valid(handle_); }

    // Gives the handle up without closing it.
    Handle release() noexcept { return std::exchange(handle_, Traits::none()); }
    // Closes the handle held, if any, and holds the new one.
    void reset(Handle handle = Traits::none()) noexcept {
        Handle old = std::exchange(handle_, handle);
        if (Traits::valid(old)) Traits::close(old);
    }
    // Closes the handle held, if any, and gives the place a call that hands a
    // new handle back through a pointer writes it to.
    Handle* receive() noexcept {
        reset();
        return &handle_;
    }
    // Closes the handle now. False when none was held or the system reported
    // a failure (for a file written to, that its data did not all get there).
    bool close() noexcept {
        Handle old = release();
        return Traits::valid(old) && Traits::close(old);
    }

private:
    Handle handle_ = Traits::none();
};

namespace handle_traits {

struct Kernel {
    using Handle = HANDLE;
    static Handle none() { return nullptr; }
    // CreateFile says "none" with INVALID_HANDLE_VALUE, most other calls with null.
    static bool valid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool close(Handle h) { return CloseHandle(h) != FALSE; }
};

struct Find {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static bool valid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool close(Handle h) { return FindClose(h) != FALSE; }
};

// A handle that null stands for "none" of; Close tells whether it worked.
template <typename H, bool (*Close)(H)>
struct NullMeansNone {
    using Handle = H;
    static Handle none() { return nullptr; }
    static bool valid(Handle h) { return h != nullptr; }
    static bool close(Handle h) { return Close(h); }
};

inline bool closeKey(HKEY h) { return RegCloseKey(h) == ERROR_SUCCESS; }
// A stock object ignores this.
template <typename GdiHandle>
bool deleteObject(GdiHandle h) { return DeleteObject(h) != FALSE; }
inline bool destroyIcon(HICON h) { return DestroyIcon(h) != FALSE; }
inline bool destroyMenu(HMENU h) { return DestroyMenu(h) != FALSE; }
inline bool freeLibrary(HMODULE h) { return FreeLibrary(h) != FALSE; }
inline bool destroyWindow(HWND h) { return DestroyWindow(h) != FALSE; }

// A COM interface pointer: the reference is released.
template <typename Interface>
struct Com {
    using Handle = Interface*;
    static Handle none() { return nullptr; }
    static bool valid(Handle h) { return h != nullptr; }
    static bool close(Handle h) {
        h->Release();
        return true;
    }
};

}  // namespace handle_traits

// A kernel object: a file from CreateFile.
using KernelHandle = Owned<handle_traits::Kernel>;
// A search from FindFirstFile.
using FindHandle = Owned<handle_traits::Find>;
using RegKey = Owned<handle_traits::NullMeansNone<HKEY, handle_traits::closeKey>>;
// A pen, brush, font or region.
template <typename GdiHandle>
using GdiObject = Owned<handle_traits::NullMeansNone<GdiHandle, handle_traits::deleteObject<GdiHandle>>>;
// An icon loaded without LR_SHARED.
using Icon = Owned<handle_traits::NullMeansNone<HICON, handle_traits::destroyIcon>>;
using Menu = Owned<handle_traits::NullMeansNone<HMENU, handle_traits::destroyMenu>>;
// A library from LoadLibrary.
using Module = Owned<handle_traits::NullMeansNone<HMODULE, handle_traits::freeLibrary>>;
// A window that no toolkit object stands for (such as a tooltip).
using Window = Owned<handle_traits::NullMeansNone<HWND, handle_traits::destroyWindow>>;

// A reference to a COM object (receive() takes what a call hands back).
template <typename Interface>
using ComRef = Owned<handle_traits::Com<Interface>>;

// An object selected into a device context for the length of a scope; the
// object selected before comes back at the end.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The painting of one WM_PAINT: BeginPaint, and EndPaint at the end of the scope.
class PaintSession {
public:
    explicit PaintSession(HWND hwnd) noexcept : hwnd_(hwnd), dc_(BeginPaint(hwnd, &info_)) {}
    ~PaintSession() { EndPaint(hwnd_, &info_); }
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT info_{};
    HDC dc_;
};

// The device context of a window (null: the screen) from GetDC, released at
// the end of the scope. False when the system gave none.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) noexcept : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

}  // namespace platform
