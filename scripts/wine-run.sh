#!/usr/bin/env bash
# Runs a Windows program under Wine in a dedicated prefix:
#   wine-run.sh [--prefix DIR] program.exe [args...]
# Creates the prefix on first use (a 1024x768 virtual desktop with taskbar and tray),
# and starts a private Xvfb when there is no DISPLAY.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

prefix=${WINEPREFIX:-$here/../build/wineprefix}
if [ "${1:-}" = "--prefix" ]; then prefix=$2; shift 2; fi
prefix=$(realpath -m "$prefix")
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver64 || command -v wineserver)

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --prefix "$prefix" "$@"
fi

mkdir -p "$(dirname "$prefix")"
if [ ! -f "$prefix/.murvane-ready" ]; then
  (
    flock 9
    if [ ! -f "$prefix/.murvane-ready" ]; then
      "$WINE" wineboot -i >/dev/null 2>&1 || true
      # Every program of this prefix runs in one virtual desktop: a fixed screen size,
      # a taskbar and a notification area, as the tests expect.
      "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
      "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
      "$WINE" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /f >/dev/null 2>&1
      # Dressed as a Russian Windows: Wine's own fonts, with "MS Sans Serif" the
      # Cyrillic bitmap font, and a serif face for Times New Roman.
      if [ -f /usr/share/wine/fonts/sserifer.fon ]; then
        mkdir -p "$prefix/drive_c/windows/Fonts"
        cp -n /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/sserifer.fon "$prefix/drive_c/windows/Fonts/"
        "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
          /v "MS Sans Serif 8,10,12,14,18,24" /d sserifer.fon /f >/dev/null 2>&1
      fi
      "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "Times New Roman" /d "DejaVu Serif" /f >/dev/null 2>&1
      "$WINESERVER" -w
      touch "$prefix/.murvane-ready"
    fi
  ) 9>"$prefix.lock"
fi

exec "$WINE" "$@"
