#!/usr/bin/env bash
# Builds murvane.exe, starts it under Wine in a 1024x768 virtual desktop on a
# private Xvfb, and saves two pictures:
#   docs/help-window.png  the help window, opened with "Помощь";
#   docs/tray-menu.png    the whole desktop after "Скрыть", with the tray icon's
#                         menu opened by a right click on the icon, and its
#                         submenu "Настройки" opened by keys (with the
#                         monitors below, "Расположение" in it as well).
#   [MURVANE_PREFIX_KIND=western|plain|hidpi [MURVANE_PREFIX_DPI=192]] scripts/screenshot-tray.sh [build-dir]
#   (default: build/mingw; a Western or 144-dpi prefix adds "-KIND" to the names)
# MURVANE_FAKE_MONITORS=1 takes a prefix of its own in which the tests' stand-in
# for the shell's wallpaper object (tests/fake_wallpaper) is registered with two
# monitors, and saves the desktop with the menu, "Настройки" and "Расположение"
# open, as docs/tray-menu-monitors.png.
# The program runs from a temporary folder, in a Wine prefix of its own inside
# the build folder, so nothing of a real run or of the tests is touched.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/common.sh"
murvane_screenshot_setup tray "${1:-}"

cp "$build/murvane.exe" "$work/"
# Settings: the folder is the program's own, nothing else stored.
printf '[Option]\r\nfpath=%s\r\n' "Z:${work//\//\\}" >"$work/Murvane.ini"
if [ -n "${MURVANE_FAKE_MONITORS:-}" ]; then
  shot_suffix=$shot_suffix-monitors
  prefix=$prefix-monitors
  cmake --build "$build" -j2 --target fake_desktop_wallpaper
  cp "$build/fake_desktop_wallpaper.dll" "$work/"
  key='HKCR\CLSID\{C2CF3110-460E-4FC1-B9D0-8A1C0C9CC4BD}\InprocServer32'
  "$here/scripts/wine-run.sh" --prefix "$prefix" reg add "$key" /ve /d "Z:${work//\//\\}\\fake_desktop_wallpaper.dll" /f >/dev/null 2>&1
  "$here/scripts/wine-run.sh" --prefix "$prefix" reg add "$key" /v ThreadingModel /d Apartment /f >/dev/null 2>&1
  # Two monitors side by side (the stand-in reads them beside the program).
  printf '%s\n' '\\?\DISPLAY#LEFT 0 0 1920 1080' '\\?\DISPLAY#RIGHT 1920 0 3000 1920' >"$work/monitors.txt"
  printf '[Monitors]\r\ndifferent=1\r\n' >>"$work/Murvane.ini"
fi

# A helper inside the virtual desktop that works the program's windows:
#   shot.exe help   presses "Помощь" and writes the help window's place to help.txt
#   shot.exe hide   closes the help window, presses "Скрыть" and writes the
#                   notification area's place to tray.txt
#   shot.exe options N [open]  in the open tray menu, goes up to "Настройки",
#                   into it, N items down to "Расположение", and with "open" into that
cat >"$work/shot.c" <<'C'
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static DWORD pid;
static HWND mainWnd, helpWnd;

static BOOL CALLBACK each(HWND w, LPARAM unused) {
    wchar_t text[256];
    DWORD owner = 0;
    (void)unused;
    GetWindowThreadProcessId(w, &owner);
    GetWindowTextW(w, text, 256);
    if (wcsncmp(text, L"Murvane  ver 1.1", 16) == 0 && GetWindow(w, GW_CHILD)) {
        mainWnd = w;
        pid = owner;
    }
    if (wcscmp(text, L"\x041f\x043e\x043c\x043e\x0449\x044c") == 0) helpWnd = w; /* "Помощь" */
    return TRUE;
}

static void find(void) {
    mainWnd = helpWnd = NULL;
    EnumWindows(each, 0);
}

static void press(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
}

static int writeRect(const char* file, HWND w) {
    RECT r;
    FILE* f = fopen(file, "w");
    if (!f) return 1;
    GetWindowRect(w, &r);
    fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    fclose(f);
    return 0;
}

static void key(HWND w, UINT vk) {
    LPARAM scan = (LPARAM)MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) << 16;
    PostMessageW(w, WM_KEYDOWN, vk, 1 | scan);
    PostMessageW(w, WM_KEYUP, vk, 1 | scan | ((LPARAM)3 << 30));
    Sleep(200);
}

int main(int argc, char** argv) {
    int i;
    if (argc < 2) return 2;
    if (strcmp(argv[1], "options") == 0 && argc > 2) {
        HWND menu = NULL;
        for (i = 0; i < 100 && !(menu = FindWindowW(L"#32768", NULL)); ++i) Sleep(100);
        if (!menu) return 1;
        key(menu, VK_UP);
        key(menu, VK_UP);
        key(menu, VK_RIGHT);
        for (i = atoi(argv[2]); i > 0; --i) key(menu, VK_DOWN);
        if (argc > 3) key(menu, VK_RIGHT);
        return 0;
    }
    SetProcessDPIAware(); /* device pixels, as the program sees them */
    for (i = 0; i < 300; ++i) {
        find();
        if (mainWnd && IsWindowVisible(mainWnd)) break;
        Sleep(100);
    }
    if (!mainWnd) return 1;
    if (strcmp(argv[1], "help") == 0) {
        press(GetDlgItem(mainWnd, 1021)); /* Pan_Help */
        for (i = 0; i < 100; ++i) {
            find();
            if (helpWnd && IsWindowVisible(helpWnd)) return writeRect("help.txt", helpWnd);
            Sleep(100);
        }
        return 1;
    }
    if (strcmp(argv[1], "hide") == 0) {
        HWND tray = FindWindowW(L"Shell_TrayWnd", NULL);
        if (helpWnd) PostMessageW(helpWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        press(GetDlgItem(mainWnd, 1018)); /* Pan_Hide */
        for (i = 0; i < 100 && IsWindowVisible(mainWnd); ++i) Sleep(100);
        if (!tray) return 1;
        return writeRect("tray.txt", tray);
    }
    return 2;
}
C
x86_64-w64-mingw32-gcc -O1 -municode -o "$work/shot.exe" "$work/shot.c" 2>/dev/null ||
  x86_64-w64-mingw32-gcc -O1 -o "$work/shot.exe" "$work/shot.c"


cd "$work"
desktop() { "$here/scripts/wine-run.sh" --prefix "$prefix" explorer /desktop=shot,1024x768 "$@" >/dev/null 2>&1; }
desktop murvane.exe &
sleep 1
mkdir -p "$here/docs"
if [ -z "${MURVANE_FAKE_MONITORS:-}" ]; then
  desktop shot.exe help &
  for _ in $(seq 600); do [ -s help.txt ] && break; sleep 0.1; done
  [ -s help.txt ] || { echo "screenshot: the help window did not appear" >&2; exit 1; }
  sleep 2  # let it finish painting
  read -r left top width height < <(tr -d '\r' <help.txt)
  import -window root desktop-help.png
  convert desktop-help.png -crop "${width}x${height}+${left}+${top}" +repage "$here/docs/help-window$shot_suffix.png"
  echo "screenshot: help window ${width}x${height} at ${left},${top} saved to docs/help-window$shot_suffix.png"
fi

desktop shot.exe hide &
for _ in $(seq 600); do [ -s tray.txt ] && break; sleep 0.1; done
[ -s tray.txt ] || { echo "screenshot: no taskbar found" >&2; exit 1; }
read -r tleft ttop twidth theight < <(tr -d '\r' <tray.txt)
sleep 1
# The program's icon is the only one in the notification area, at the right
# end of the taskbar: a real right click on it opens the menu.
x=$((tleft + twidth - 14))
y=$((ttop + theight / 2))
xdotool mousemove "$x" "$y"
sleep 0.5
xdotool click 3
sleep 1.5
# Up to "Настройки" (the last but the separator and "Выход"), into it, down to
# "Расположение" (past "Картинки из вложенных папок", "Горячие клавиши", "Не
# менять во время игр и презентаций" and the monitors' item where it is shown)
# and, with the
# monitors, into that too.
if [ -n "${MURVANE_FAKE_MONITORS:-}" ]; then
  desktop shot.exe options 4 open
else
  desktop shot.exe options 3
fi
sleep 1
sleep 1.5
import -window root "$here/docs/tray-menu$shot_suffix.png"
echo "screenshot: desktop with the tray menu (right click at $x,$y) saved to docs/tray-menu$shot_suffix.png"
xdotool key Escape Escape Escape
