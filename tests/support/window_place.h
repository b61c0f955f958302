// Where a window lies, for the in-process tests and the end-to-end driver alike.
#pragma once

#include <windows.h>

namespace support {

// The window's rectangle in its parent's client coordinates (a top-level
// window's: on the screen).
inline RECT placeInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The window's rectangle on the screen.
inline RECT screenRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

}  // namespace support
