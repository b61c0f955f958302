#!/usr/bin/env bash
# Pictures of the picture browser at work, for the documentation:
#   docs/preview.png            the main window previewing a picture
#   docs/wallpaper-desktop.png  the Wine virtual desktop after "Поместить картинку
#                               на Рабочий стол" put that picture on it
#   scripts/screenshot-pictures.sh [build-dir]     (default: build/mingw)
# murvane.exe runs from C:\Murvane with a stored Murvane.ini that points at
# C:\Картинки, a folder of generated pictures, in a 1024x768 virtual desktop on
# a private Xvfb and in a Wine prefix of its own inside the build folder, so no
# real settings are touched. A small helper program plays the user: it clicks a
# picture in the file list, waits for the preview, and, once the first picture
# is taken, clicks the button.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/common.sh"
murvane_screenshot_setup pictures "${1:-}"


# Fresh folders C:\Murvane for the program and C:\Картинки for the pictures, so
# the lists read the same every time.
app=$prefix/drive_c/Murvane
pics=$prefix/drive_c/Картинки
rm -rf "$app" "$pics"
mkdir -p "$app" "$pics/Старые"

# The pictures: a sunset the size of the screen (the one applied), and a few
# others so that the list has something to sort.
convert -size 1024x768 gradient:'#14224f'-'#f5933a' \
  -fill '#ffd766' -draw 'circle 512,560 512,470' \
  -fill '#0d1630' -draw 'polygon 0,620 180,560 360,600 520,540 700,590 860,550 1024,600 1024,768 0,768' \
  -fill '#f7b155' -draw 'rectangle 0,600 1024,604' \
  -quality 90 "$pics/Закат.jpg"
convert -size 1280x1024 -seed 7 plasma:'#1d5e2b'-'#9bd36a' -blur 0x3 -quality 88 "$pics/forest.JPG"
convert -size 600x800 radial-gradient:'#ffffff'-'#2f5fa8' BMP3:"$pics/sky.bmp"
convert -size 160x120 pattern:checkerboard -scale 400% -crop 160x120+0+0 -quality 90 "$pics/tiles.jpeg"

cp "$build/murvane.exe" "$app/"
# The stored folder; UTF-16 with its byte-order mark, so the Cyrillic name
# reads the same whatever the prefix's code page.
printf '[Option]\r\nfpath=C:\\Картинки\r\nSelected=-1\r\n' | iconv -f UTF-8 -t UTF-16LE \
  | { printf '\xff\xfe'; cat; } >"$app/Murvane.ini"

cat >"$app/drive.c" <<'C'
/* Plays the user: clicks the line of the picture named on the command line in
   the file list, waits for its preview, reports the main window's place in
   rect.txt, waits for go.txt, clicks "Поместить картинку на Рабочий стол",
   moves the window aside and writes done.txt once the wallpaper is set. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>
static HWND mainWindow;
static BOOL CALLBACK each(HWND w, LPARAM unused) {
    wchar_t text[256];
    (void)unused;
    GetWindowTextW(w, text, 256);
    if (wcsncmp(text, L"Murvane  ver 1.1", 16) == 0 && GetWindow(w, GW_CHILD) && IsWindowVisible(w)) {
        mainWindow = w;
        return FALSE;
    }
    return TRUE;
}
static void clickAt(HWND w, int x, int y) {
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
static BOOL CALLBACK redraw(HWND w, LPARAM unused) {
    (void)unused;
    if (IsWindowVisible(w))
        RedrawWindow(w, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}
static int exists(const wchar_t* name) { return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES; }
int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    for (int i = 0; i < 300 && !mainWindow; ++i) {
        EnumWindows(each, 0);
        if (!mainWindow) Sleep(100);
    }
    if (!mainWindow) return 1;
    HWND list = GetDlgItem(mainWindow, 1012);
    int line = -1;
    for (int i = 0; i < 100 && line < 0; ++i) {
        line = (int)SendMessageW(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)argv[1]);
        if (line < 0) Sleep(100);
    }
    if (line < 0) return 1;
    int height = (int)SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    clickAt(list, 20, line * height + height / 2);
    wchar_t want[300], caption[300];
    swprintf(want, 300, L"Murvane  ver 1.1  -  %ls", argv[1]);
    for (int i = 0; i < 100; ++i) {
        GetWindowTextW(mainWindow, caption, 300);
        if (wcscmp(caption, want) == 0) break;
        Sleep(100);
    }
    Sleep(500);
    RECT r;
    GetWindowRect(mainWindow, &r);
    FILE* f = fopen("rect.txt", "w");
    fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    fclose(f);
    for (int i = 0; i < 600 && !exists(L"go.txt"); ++i) Sleep(100);
    HWND button = GetDlgItem(mainWindow, 1014);
    RECT b;
    GetClientRect(button, &b);
    clickAt(button, b.right / 2, b.bottom / 2);
    for (int i = 0; i < 100 && !exists(L"murvane.bmp"); ++i) Sleep(100);
    Sleep(500);
    SetWindowPos(mainWindow, NULL, 1024 - (r.right - r.left) - 16, 768 - (r.bottom - r.top) - 48, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    /* Wine's virtual desktop paints the new wallpaper over every window and
       leaves them so; on Windows they stay as they were. Repaint them. */
    EnumWindows(redraw, 0);
    f = fopen("done.txt", "w");
    fclose(f);
    return 0;
}
C
x86_64-w64-mingw32-gcc -O1 -municode -o "$app/drive.exe" "$app/drive.c"

cd "$app"
"$here/scripts/wine-run.sh" --prefix "$prefix" explorer /desktop=shot,1024x768 murvane.exe >/dev/null 2>&1 &
"$here/scripts/wine-run.sh" --prefix "$prefix" explorer /desktop=shot,1024x768 drive.exe 'Закат.jpg' \
  >/dev/null 2>&1 &
for _ in $(seq 600); do [ -s rect.txt ] && break; sleep 0.1; done
[ -s rect.txt ] || { echo "screenshot: no preview appeared" >&2; exit 1; }
read -r left top width height <rect.txt
mkdir -p "$here/docs"
import -window root "$work/desktop.png"
convert "$work/desktop.png" -crop "${width}x${height}+${left}+${top}" +repage "$here/docs/preview.png"
echo "screenshot: main window with preview saved to docs/preview.png"

touch go.txt
for _ in $(seq 600); do [ -e done.txt ] && break; sleep 0.1; done
[ -e done.txt ] || { echo "screenshot: the wallpaper was not applied" >&2; exit 1; }
sleep 2  # the desktop repaints with the new wallpaper
import -window root "$here/docs/wallpaper-desktop.png"
echo "screenshot: desktop with the wallpaper saved to docs/wallpaper-desktop.png"
