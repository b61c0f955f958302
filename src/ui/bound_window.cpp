#include "ui/bound_window.h"

#include "ui/event.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4D52;  // one subclass of ours per window
// The window property that leads from a window to its object (the subclass of
// a system control carries the same pointer as its reference data).
constexpr wchar_t kObjectProperty[] = L"MurvaneObject";

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

}  // namespace

BoundWindow::~BoundWindow() { destroyWindow(); }

BoundWindow* BoundWindow::objectOf(HWND hwnd) {
    return hwnd ? static_cast<BoundWindow*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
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
    // A window of ours is bound by its class procedure at WM_NCCREATE.
    HWND hwnd = CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent, menu, instance(),
                                ours ? this : nullptr);
    if (!hwnd) throw std::runtime_error("Error creating window");
    if (ours) return;
    if (!bind(hwnd) || !SetWindowSubclass(hwnd, subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        unbind();
        DestroyWindow(hwnd);
        throw std::runtime_error("Error subclassing window");
    }
    subclassed_ = true;
}

bool BoundWindow::bind(HWND hwnd) {
    hwnd_ = hwnd;
    return SetPropW(hwnd, kObjectProperty, this) != FALSE;
}

void BoundWindow::unbind() {
    if (hwnd_) {
        if (subclassed_) RemoveWindowSubclass(hwnd_, subclassProc, kSubclassId);
        RemovePropW(hwnd_, kObjectProperty);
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
