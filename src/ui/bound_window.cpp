#include "ui/bound_window.h"

#include "ui/event.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4D52;  // one subclass of ours per window
// The window property that leads from a window to its object (the subclass
// carries the same pointer as its reference data).
constexpr wchar_t kObjectProperty[] = L"MurvaneObject";

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

}  // namespace

BoundWindow::~BoundWindow() { destroyWindow(); }

BoundWindow* BoundWindow::objectOf(HWND hwnd) {
    return hwnd ? static_cast<BoundWindow*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

void BoundWindow::registerClass(const wchar_t* name, UINT classStyle, LPCWSTR cursor) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance(), name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance();
    wc.hCursor = cursor ? LoadCursorW(nullptr, cursor) : nullptr;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

void BoundWindow::createBound(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                              int width, int height, HWND parent, HMENU menu) {
    HWND hwnd = CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent, menu, instance(), nullptr);
    if (!hwnd) throw std::runtime_error("Error creating window");
    hwnd_ = hwnd;
    SetPropW(hwnd, kObjectProperty, this);
    SetWindowSubclass(hwnd, subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void BoundWindow::unbind() {
    if (hwnd_) {
        RemoveWindowSubclass(hwnd_, subclassProc, kSubclassId);
        RemovePropW(hwnd_, kObjectProperty);
    }
    hwnd_ = nullptr;
}

void BoundWindow::destroyWindow() {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    unbind();
    DestroyWindow(hwnd);
}

LRESULT BoundWindow::defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK BoundWindow::subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR refData) {
    auto* self = reinterpret_cast<BoundWindow*>(refData);
    if (msg == WM_NCDESTROY) {
        LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        if (self->hwnd_ == hwnd) self->unbind();
        return result;
    }
    try {
        return self->dispatch(msg, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's code.
        std::exception_ptr error = std::current_exception();
        runEvent([&] { std::rethrow_exception(error); });
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace ui
