/*
 * Answers DPI questions for the windows and scales system metrics, window frames, the message font
 * and the small icon to a given DPI. The per-monitor functions of user32 and comctl32 are looked
 * up once, into function-local statics, from modules already loaded. Where one is missing, each
 * function falls back to the plain call and the system DPI.
 */
#include "ui/dpi.h"

#include "platform/handles.h"
#include "platform/process.h"

#include <commctrl.h>

namespace ui {
namespace {

// Looks a function up in a system library that the program has loaded already.
template <class Function>
Function systemFunction(const wchar_t* module, const char* name) {
    // GetModuleHandleW loads nothing, so only a library already in the process is searched.
    return platform::moduleFunction<Function>(GetModuleHandleW(module), name);
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

}  // namespace

int systemDpi() {
    const platform::WindowDC screen(nullptr);
    // Uses the screen DC's vertical DPI; a missing DC or a non-positive answer gives 96.
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : kDesignDpi;
    return dpi > 0 ? dpi : kDesignDpi;
}

int dpiOf(HWND hwnd) {
    static const auto getDpiForWindow = systemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (hwnd && getDpiForWindow) {
        // GetDpiForWindow answers 0 for an invalid window, and that case falls back to the system
        // DPI.
        if (UINT dpi = getDpiForWindow(hwnd)) return static_cast<int>(dpi);
    }
    return systemDpi();
}

int systemMetricAt(int index, int dpi) {
    static const auto forDpi = systemFunction<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    // The system's own metrics are those of the system DPI.
    const int value = GetSystemMetrics(index);
    const int system = systemDpi();
    // For example, 32 at a system DPI of 96, asked for 144, gives MulDiv(32, 144, 96) = 48.
    return dpi == system ? value : MulDiv(value, dpi, system);
}

void adjustWindowRectAt(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    static const auto forDpi =
        systemFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    // A failing per-DPI call also falls back to the system-DPI version.
    if (forDpi && forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

std::wstring messageFontFace(int dpi) {
    static const auto forDpi =
        systemFunction<SystemParametersInfoForDpiFn>(L"user32.dll", "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    const bool known =
        forDpi ? forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)) != FALSE
               : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE;
    // Only the face is taken; the font's height is not used.
    return known ? std::wstring(metrics.lfMessageFont.lfFaceName) : std::wstring();
}

platform::Icon loadSmallIcon(int iconId, int dpi) {
    const int size = systemMetricAt(SM_CXSMICON, dpi);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Scaled down from the nearest larger image, where the common controls can.
    static const auto scaleDown =
        systemFunction<LoadIconWithScaleDownFn>(L"comctl32.dll", "LoadIconWithScaleDown");
    platform::Icon icon;
    // Both a successful call and a non-null icon are needed before the scaled icon is used.
    if (scaleDown && SUCCEEDED(scaleDown(instance, MAKEINTRESOURCEW(iconId), size, size, icon.receive())) && icon)
        return icon;
    // Otherwise LoadImageW loads at the same size; on failure it gives null to Icon.
    return platform::Icon(
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

}  // namespace ui
