#!/usr/bin/env bash
# Runs a Windows program under Wine in a dedicated prefix:
#   wine-run.sh [--prefix DIR] program.exe [args...]
# Creates the prefix on first use (a 1024x768 virtual desktop with taskbar and tray),
# and starts a private Xvfb when there is no DISPLAY.
# Three kinds of prefix, from MURVANE_PREFIX_KIND or else the prefix folder's name
# (ending in "-western" or "-hidpi"):
#   russian  dressed as a Russian Windows: the Cyrillic "MS Sans Serif" (the default);
#   western  a Western system: LANG=C.UTF-8 (ANSI code page 1252), no Cyrillic font added;
#   hidpi    as russian, at 144 dots per inch (150 % scaling).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

prefix=${WINEPREFIX:-$here/../build/wineprefix}
if [ "${1:-}" = "--prefix" ]; then prefix=$2; shift 2; fi
prefix=$(realpath -m "$prefix")
kind=${MURVANE_PREFIX_KIND:-}
if [ -z "$kind" ]; then
  case $prefix in
    *-western) kind=western ;;
    *-hidpi) kind=hidpi ;;
    *) kind=russian ;;
  esac
fi
case $kind in
  russian | hidpi) ;;
  western) export LANG=C.UTF-8 LC_ALL=C.UTF-8 ;;
  *) echo "wine-run.sh: unknown prefix kind '$kind'" >&2; exit 2 ;;
esac
export MURVANE_PREFIX_KIND=$kind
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
      # Wine's own TrueType fonts, as a Windows has its own, and a serif face
      # for Times New Roman.
      mkdir -p "$prefix/drive_c/windows/Fonts"
      cp -n /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
      if [ "$kind" = western ]; then
        # A Western Windows: "MS Sans Serif" is the bitmap font of code page 1252
        # (as Wine registers it), with no Cyrillic letters. A request for its
        # Russian character set goes to a TrueType face that has them, as
        # Windows gives Microsoft Sans Serif; Wine's stand-in for it is Tahoma.
        cp -n /usr/share/wine/fonts/sserife.fon "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
        "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
          /v "MS Sans Serif,204" /d "Tahoma,204" /f >/dev/null 2>&1
      elif [ -f /usr/share/wine/fonts/sserifer.fon ]; then
        # Dressed as a Russian Windows: "MS Sans Serif" is the Cyrillic bitmap font.
        cp -n /usr/share/wine/fonts/sserifer.fon "$prefix/drive_c/windows/Fonts/"
        "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
          /v "MS Sans Serif 8,10,12,14,18,24" /d sserifer.fon /f >/dev/null 2>&1
      fi
      "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "Times New Roman" /d "DejaVu Serif" /f >/dev/null 2>&1
      if [ "$kind" = hidpi ]; then
        # 144 dots per inch, where Windows and Wine read it.
        "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
        "$WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
          /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
      fi
      "$WINESERVER" -w
      touch "$prefix/.murvane-ready"
    fi
  ) 9>"$prefix.lock"
fi

exec "$WINE" "$@"
