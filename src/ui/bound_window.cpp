#include "ui/bound_window.h"

#include "ui/event.h"

#include <commctrl.h>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4D52;  // one subclass of ours per window

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// Which object each bound window belongs to (the subclass of a system control
// also carries its object as the reference data). Kept in the process rather
// than in a window property: the class procedure looks a window up on every
// message, and a property is a call into the system's window manager each
// time (under Wine, a round trip to its server).
class BoundObjects {
public:
    bool add(HWND hwnd, BoundWindow* object) noexcept {
        try {
            const std::lock_guard<std::mutex> lock(mutex_);
            objects_[hwnd] = object;
            return true;
        } catch (...) {
            return false;
        }
    }
    void remove(HWND hwnd, const BoundWindow* object) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = objects_.find(hwnd);
        if (found != objects_.end() && found->second == object) objects_.erase(found);
    }
    BoundWindow* find(HWND hwnd) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = objects_.find(hwnd);
        return found == objects_.end() ? nullptr : found->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<HWND, BoundWindow*> objects_;
};

// Never destroyed: a window may still be unbound while the program's statics go.
BoundObjects& boundObjects() {
    static BoundObjects* const objects = new BoundObjects;
    return *objects;
}

// A system control that createBound() is making on this thread.
struct ControlBeingMade {
    BoundWindow* object;
    HWND parent;
    HMENU id;
};
thread_local const ControlBeingMade* controlBeingMade = nullptr;

}  // namespace

BoundWindow::~BoundWindow() { destroyWindow(); }

BoundWindow* BoundWindow::objectOf(HWND hwnd) { return hwnd ? boundObjects().find(hwnd) : nullptr; }

BoundWindow* BoundWindow::objectOrBeingMade(HWND hwnd) {
    if (BoundWindow* object = objectOf(hwnd)) return object;
    const ControlBeingMade* made = controlBeingMade;
    if (!hwnd || !made || made->object->hwnd_ || !made->id || GetParent(hwnd) != made->parent ||
        GetDlgCtrlID(hwnd) != static_cast<int>(reinterpret_cast<INT_PTR>(made->id)))
        return nullptr;
    return made->object->bind(hwnd) ? made->object : nullptr;
}

void BoundWindow::registerClass(const wchar_t* name, UINT classStyle, LPCWSTR cursor, HICON icon, HICON smallIcon) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance(), name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = classProc;
    wc.hInstance = instance();
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = cursor ? LoadCursorW(nullptr, cursor) : nullptr;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

void BoundWindow::setClassIcons(HWND hwnd, HICON icon, HICON smallIcon) {
    if (reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON)) != icon)
        SetClassLongPtrW(hwnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
    if (reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM)) != smallIcon)
        SetClassLongPtrW(hwnd, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(smallIcon));
}

void BoundWindow::createBound(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                              int width, int height, HWND parent, HMENU menu) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    const bool ours = GetClassInfoExW(instance(), className, &wc) && wc.lpfnWndProc == classProc;
    // A window of ours is bound by its class procedure at WM_NCCREATE; a
    // system control once it is made, or when its parent first asks about it.
    const ControlBeingMade made{this, parent, menu};
    const ControlBeingMade* const outer = controlBeingMade;
    if (!ours) controlBeingMade = &made;
    HWND hwnd = CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent, menu, instance(),
                                ours ? this : nullptr);
    controlBeingMade = outer;
    if (!hwnd) {
        if (!ours) unbind();
        throw std::runtime_error("Error creating window");
    }
    if (ours) return;
    if ((hwnd_ != hwnd && !bind(hwnd)) ||
        !SetWindowSubclass(hwnd, subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        unbind();
        DestroyWindow(hwnd);
        throw std::runtime_error("Error subclassing window");
    }
    subclassed_ = true;
}

bool BoundWindow::bind(HWND hwnd) {
    hwnd_ = hwnd;
    return boundObjects().add(hwnd, this);
}

void BoundWindow::unbind() {
    if (hwnd_) {
        if (subclassed_) RemoveWindowSubclass(hwnd_, subclassProc, kSubclassId);
        boundObjects().remove(hwnd_, this);
    }
    hwnd_ = nullptr;
    subclassed_ = false;
}

void BoundWindow::destroyWindow() {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    unbind();
    DestroyWindow(hwnd);
}

LRESULT BoundWindow::defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) { return ownProc(hwnd_, msg, wParam, lParam); }

LRESULT BoundWindow::ownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return subclassed_ ? DefSubclassProc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT BoundWindow::receive(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        const LRESULT result = ownProc(hwnd, msg, wParam, lParam);
        if (hwnd_ == hwnd) unbind();
        return result;
    }
    try {
        return dispatch(msg, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's code.
        std::exception_ptr error = std::current_exception();
        runEvent([&] { std::rethrow_exception(error); });
        return ownProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK BoundWindow::classProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The object came with CreateWindowExW; a window whose object cannot be
        // recorded is not made at all.
        auto* self = static_cast<BoundWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self && !self->bind(hwnd)) {
            self->unbind();
            return FALSE;
        }
    }
    BoundWindow* self = objectOf(hwnd);
    if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->receive(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK BoundWindow::subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR refData) {
    return reinterpret_cast<BoundWindow*>(refData)->receive(hwnd, msg, wParam, lParam);
}

}  // namespace ui
