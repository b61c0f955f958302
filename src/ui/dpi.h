// Dots per inch. Every size of the windows is designed at 96 dpi and scaled by
// the DPI of the monitor a window is on (96 -> 100 %, 144 -> 150 %). The
// Windows 10 functions are looked up at run time, so the program also runs
// where they are missing (then the system DPI applies everywhere).
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace ui {

constexpr int kDesignDpi = 96;

// A length designed at 96 dpi, in pixels at dpi (rounded to the nearest pixel).
inline int scaled(int designPixels, int dpi) { return MulDiv(designPixels, dpi, kDesignDpi); }

// The DPI the system draws at (the primary monitor's when the program started).
int systemDpi();
// The DPI of the monitor the window is on, where Windows can tell; else systemDpi().
int dpiOf(HWND hwnd);
// GetSystemMetrics at that DPI.
int systemMetricAt(int index, int dpi);
// AdjustWindowRectEx at that DPI.
void adjustWindowRectAt(RECT& rect, DWORD style, DWORD exStyle, int dpi);
// The face of the system's message font at that DPI (what message boxes are
// written in); empty when the system does not tell.
std::wstring messageFontFace(int dpi);
// The program's icon resource at the small-icon size for that DPI.
platform::Icon loadSmallIcon(int iconId, int dpi);

}  // namespace ui
