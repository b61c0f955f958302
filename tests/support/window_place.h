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

// Whether `upper` comes before `lower` in the order of the top-level windows,
// from the top down.
inline bool liesAbove(HWND upper, HWND lower) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) return true;
        if (w == lower) return false;
    }
    return false;
}

}  // namespace support
