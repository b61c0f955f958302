#!/usr/bin/env bash
# Builds murvane.exe, starts it under Wine in a 1024x768 virtual desktop on a
# private Xvfb, and saves a picture of its main window to docs/main-window.png.
#   [MURVANE_PREFIX_KIND=western|plain|hidpi [MURVANE_PREFIX_DPI=192]] scripts/screenshot-main.sh [build-dir]
#   (default: build/mingw; a Western or 144-dpi prefix saves main-window-KIND.png)
# The program runs from a temporary copy of its folder, in a Wine prefix of its
# own inside the build folder, so nothing of a real run or of the tests is touched.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/common.sh"
murvane_screenshot_setup main "${1:-}"
out=$here/docs/main-window$shot_suffix.png


# A fresh folder C:\Murvane for the program, so the lists read the same every time.
app=$prefix/drive_c/Murvane
rm -rf "$app"
mkdir -p "$app"
cp "$build/murvane.exe" "$app/"
# A small helper that reports where the main window is: the window whose
# caption starts with the application title and that has controls.
cat >"$work/findwin.c" <<'C'
#include <windows.h>
#include <stdio.h>
#include <wchar.h>
static HWND found;
static BOOL CALLBACK each(HWND w, LPARAM unused) {
    wchar_t text[256];
    (void)unused;
    GetWindowTextW(w, text, 256);
    if (wcsncmp(text, L"Murvane  ver 1.1", 16) == 0 && GetWindow(w, GW_CHILD) && IsWindowVisible(w)) {
        found = w;
        return FALSE;
    }
    return TRUE;
}
int main(void) {
    SetProcessDPIAware(); /* device pixels, as the program sees them */
    for (int i = 0; i < 300 && !found; ++i) {
        EnumWindows(each, 0);
        if (!found) Sleep(100);
    }
    FILE* f = fopen("rect.txt", "w");
    if (!f) return 1;
    if (found) {
        RECT r;
        GetWindowRect(found, &r);
        fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    fclose(f);
    return found ? 0 : 1;
}
C
x86_64-w64-mingw32-gcc -O1 -o "$app/findwin.exe" "$work/findwin.c"

cd "$app"
"$here/scripts/wine-run.sh" --prefix "$prefix" explorer /desktop=murvane,1024x768 murvane.exe >/dev/null 2>&1 &
sleep 1
"$here/scripts/wine-run.sh" --prefix "$prefix" explorer /desktop=murvane,1024x768 findwin.exe >/dev/null 2>&1 &
for _ in $(seq 1200); do [ -s rect.txt ] && break; sleep 0.1; done
if [ ! -s rect.txt ]; then
  echo "screenshot: the main window did not appear" >&2
  exit 1
fi
sleep 2  # let it finish painting
read -r left top width height <rect.txt
import -window root "$work/desktop.png"
mkdir -p "$(dirname "$out")"
convert "$work/desktop.png" -crop "${width}x${height}+${left}+${top}" +repage "$out"
echo "screenshot: main window ${width}x${height} at ${left},${top} saved to ${out#$here/}"
