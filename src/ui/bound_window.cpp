#include "ui/bound_window.h"

#include "ui/event.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace ui {
namespace {

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// Which object each bound window belongs to, and for a system control the
// procedure it had before ours. Kept in the process rather than in a window
// property (as the common controls' subclassing keeps its chain): every
// message looks its window up, and a property is a call into the system's
// window manager each time (under Wine, a round trip to its server, about
// 45 µs; a start sent some 400 messages to the controls before the window
// showed).
class BoundObjects {
public:
    struct Binding {
        BoundWindow* object = nullptr;
        WNDPROC systemProc = nullptr;  // a system control's own procedure
    };

    bool add(HWND hwnd, BoundWindow* object) noexcept {
        try {
            const std::lock_guard<std::mutex> lock(mutex_);
            bindings_[hwnd].object = object;
            return true;
        } catch (...) {
            return false;
        }
    }
    bool setSystemProc(HWND hwnd, WNDPROC proc) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = bindings_.find(hwnd);
        if (found == bindings_.end()) return false;
        found->second.systemProc = proc;
        return true;
    }
    // The window is no longer the object's; a control whose procedure is
    // still ours keeps the way to its own.
    void remove(HWND hwnd, const BoundWindow* object) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = bindings_.find(hwnd);
        if (found == bindings_.end() || found->second.object != object) return;
        if (found->second.systemProc) {
            found->second.object = nullptr;
        } else {
            bindings_.erase(found);
        }
    }
    void forget(HWND hwnd) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        bindings_.erase(hwnd);
    }
    Binding find(HWND hwnd) noexcept {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = bindings_.find(hwnd);
        return found == bindings_.end() ? Binding{} : found->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<HWND, Binding> bindings_;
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

BoundWindow* BoundWindow::objectOf(HWND hwnd) { return hwnd ? boundObjects().find(hwnd).object : nullptr; }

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
    if ((hwnd_ != hwnd && !bind(hwnd)) || !subclass(hwnd)) {
        unbind();
        DestroyWindow(hwnd);
        throw std::runtime_error("Error subclassing window");
    }
}

bool BoundWindow::subclass(HWND hwnd) {
    const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (!own || !boundObjects().setSystemProc(hwnd, own)) return false;
    systemProc_ = own;
    if (SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&controlProc)) != 0) return true;
    systemProc_ = nullptr;
    boundObjects().setSystemProc(hwnd, nullptr);
    return false;
}

bool BoundWindow::bind(HWND hwnd) {
    hwnd_ = hwnd;
    return boundObjects().add(hwnd, this);
}

void BoundWindow::unbind() {
    if (hwnd_) {
        // A control's own procedure comes back, unless a later subclass has
        // ours in its chain: ours then passes every message on.
        if (systemProc_ &&
            GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&controlProc) &&
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_)) != 0) {
            boundObjects().forget(hwnd_);
        } else {
            boundObjects().remove(hwnd_, this);
        }
    }
    hwnd_ = nullptr;
    systemProc_ = nullptr;
}

void BoundWindow::destroyWindow() {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    unbind();
    DestroyWindow(hwnd);
}

LRESULT BoundWindow::defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) { return ownProc(hwnd_, msg, wParam, lParam); }

LRESULT BoundWindow::ownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return systemProc_ ? CallWindowProcW(systemProc_, hwnd, msg, wParam, lParam)
                       : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT BoundWindow::receive(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        const LRESULT result = ownProc(hwnd, msg, wParam, lParam);
        if (hwnd_ == hwnd) unbind();
        boundObjects().forget(hwnd);  // the window's last message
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

LRESULT CALLBACK BoundWindow::controlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const BoundObjects::Binding binding = boundObjects().find(hwnd);
    if (binding.object && binding.object->hwnd_ == hwnd) return binding.object->receive(hwnd, msg, wParam, lParam);
    // No longer bound, with ours still in a later subclass's chain: the control's own.
    const LRESULT result = binding.systemProc ? CallWindowProcW(binding.systemProc, hwnd, msg, wParam, lParam)
                                              : DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) boundObjects().forget(hwnd);
    return result;
}

}  // namespace ui
