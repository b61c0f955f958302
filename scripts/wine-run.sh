#!/usr/bin/env bash
# Runs a Windows program under Wine in a dedicated prefix:
#   wine-run.sh [--prefix DIR] program.exe [args...]
# Creates the prefix on first use (a 1024x768 virtual desktop with taskbar and tray),
# and starts a private Xvfb when there is no DISPLAY.
# Four kinds of prefix, from MURVANE_PREFIX_KIND or else the prefix folder's name
# (ending in "-western", "-plain" or "-hidpi"):
#   russian  dressed as a Russian Windows: the Cyrillic "MS Sans Serif", keyboard
#            cues as a Windows has them by default (the default kind);
#   western  a Western system: LANG=C.UTF-8 (ANSI code page 1252), no Cyrillic font added;
#   plain    a Western system as wineboot makes it: LANG=C.UTF-8 and no font of ours;
#   hidpi    as russian, at 144 dots per inch (150 % scaling), or at
#            MURVANE_PREFIX_DPI dots per inch.
# The prefix is made whole (wineboot, then every process it started has ended and
# the registry is saved) before the first program runs in it. When the program
# fails, its exit code and Wine's own error lines are printed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

prefix=${WINEPREFIX:-$here/../build/wineprefix}
if [ "${1:-}" = "--prefix" ]; then prefix=$2; shift 2; fi
prefix=$(realpath -m "$prefix")
kind=${MURVANE_PREFIX_KIND:-}
if [ -z "$kind" ]; then
  case $prefix in
    *-western) kind=western ;;
    *-plain) kind=plain ;;
    *-hidpi) kind=hidpi ;;
    *) kind=russian ;;
  esac
fi
case $kind in
  russian | hidpi) ;;
  western | plain) export LANG=C.UTF-8 LC_ALL=C.UTF-8 ;;
  *) echo "wine-run.sh: unknown prefix kind '$kind'" >&2; exit 2 ;;
esac
export MURVANE_PREFIX_KIND=$kind
export WINEPREFIX=$prefix
# Wine's error lines are kept aside (see run_program below) unless the caller
# chose the debug channels.
own_debug=${WINEDEBUG:-}
case $own_debug in -all | -all,err+all) own_debug= ;; esac
export WINEDEBUG=${own_debug:--all,err+all}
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
# wine ARGS... with its output in a log; on failure the log is printed.
boot_step() {
  local log rc
  log=$(mktemp)
  rc=0
  "$WINE" "$@" >"$log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "wine-run.sh: making the prefix $prefix: '$*' failed with exit code $rc" >&2
    tail -n 40 "$log" >&2
  fi
  rm -f "$log"
  return "$rc"
}
# Copies a bold Tahoma with bold outlines to $1: made once from Wine's own
# regular and bold faces and kept beside the prefixes, under a name that
# changes with its sources and the script that makes it.
bold_tahoma() {
  local fonts=/usr/share/wine/fonts maker=$here/lib/bold-tahoma.py made key
  key=$(cat "$maker" "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" | sha256sum | cut -c1-16)
  made=$(dirname "$prefix")/bold-tahoma-$key.ttf
  if [ ! -s "$made" ]; then
    (
      flock 8
      if [ ! -s "$made" ]; then
        if ! /usr/bin/python3 -c 'import fontforge' 2>/dev/null; then
          echo "wine-run.sh: python3-fontforge is missing (scripts/setup.sh installs it)" >&2
          exit 1
        fi
        local log
        log=$(mktemp)
        if ! /usr/bin/python3 "$maker" "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" "$made.new" >"$log" 2>&1; then
          echo "wine-run.sh: making a bold Tahoma failed:" >&2
          tail -n 20 "$log" >&2
          rm -f "$log" "$made.new"
          exit 1
        fi
        rm -f "$log"
        mv "$made.new" "$made"
      fi
    ) 8>"$made.lock" || return 1
  fi
  cp "$made" "$1"
}
# The prefix is made again when the way it is made has changed since (this
# script or what it takes in): its ready mark holds the recipe's digest.
recipe=$(cat "$here/wine-run.sh" "$here/lib/bold-tahoma.py" | sha256sum | cut -c1-16)
prefix_ready() { [ "$(cat "$prefix/.murvane-ready" 2>/dev/null)" = "$recipe" ]; }
if ! prefix_ready; then
  (
    flock 9
    if ! prefix_ready; then
      if [ -e "$prefix/.murvane-ready" ]; then
        "$WINESERVER" -k 2>/dev/null || true
        "$WINESERVER" -w 2>/dev/null || true
        rm -rf "$prefix"
      fi
      # wineboot returns while the services it started still set the prefix
      # up; the server ends, and saves the registry, only when they are done.
      boot_step wineboot -i || exit 1
      "$WINESERVER" -w
      # Every program of this prefix runs in one virtual desktop: a fixed screen size,
      # a taskbar and a notification area, as the tests expect.
      boot_step reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f || exit 1
      boot_step reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f || exit 1
      boot_step reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /f || exit 1
      if [ "$kind" != plain ]; then
        # Wine's own TrueType fonts, as a Windows has its own, and a serif face
        # for Times New Roman.
        mkdir -p "$prefix/drive_c/windows/Fonts"
        cp -n /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
        # Wine's bold Tahoma has the regular face's outlines: every size drawn
        # from outlines (the bold captions from 144 dpi on) would come out
        # regular, where a Windows draws them bold. A bold one made from it
        # (see scripts/lib/bold-tahoma.py) takes its place.
        bold_tahoma "$prefix/drive_c/windows/Fonts/tahomabd.ttf" || exit 1
        boot_step reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
          /v "Times New Roman" /d "DejaVu Serif" /f || exit 1
      fi
      if [ "$kind" != plain ]; then
        # Keyboard cues (the underlined access keys) shown only once Alt is
        # pressed, as a Windows is set by default; Wine shows them always.
        boot_step reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY \
          /d 1000028012000000 /f || exit 1
      fi
      if [ "$kind" = western ]; then
        # A Western Windows: "MS Sans Serif" is the bitmap font of code page 1252
        # (as Wine registers it), with no Cyrillic letters; the program finds a
        # face with them itself.
        cp -n /usr/share/wine/fonts/sserife.fon "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
      elif [ "$kind" != plain ] && [ -f /usr/share/wine/fonts/sserifer.fon ]; then
        # Dressed as a Russian Windows: "MS Sans Serif" is the Cyrillic bitmap font.
        cp -n /usr/share/wine/fonts/sserifer.fon "$prefix/drive_c/windows/Fonts/"
        boot_step reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
          /v "MS Sans Serif 8,10,12,14,18,24" /d sserifer.fon /f || exit 1
      fi
      if [ "$kind" = hidpi ]; then
        # 144 dots per inch (or the DPI asked for), where Windows and Wine read it.
        dpi=${MURVANE_PREFIX_DPI:-144}
        boot_step reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f || exit 1
        boot_step reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
          /v LogPixels /t REG_DWORD /d "$dpi" /f || exit 1
      fi
      "$WINESERVER" -w
      echo "$recipe" >"$prefix/.murvane-ready"
    fi
  ) 9>"$prefix.lock" || exit 1
fi

if [ -n "$own_debug" ]; then exec "$WINE" "$@"; fi
# Wine's own lines ("NNNN:err:...") go to a log of their own; everything else
# the program writes passes through as it comes.
wine_log=$(mktemp)
set +e
trap 'rm -f "$wine_log"' EXIT
{
  "$WINE" "$@" 2>&1 1>&3 3>&- |
    awk -v wine_log="$wine_log" '{ print >> wine_log; fflush(wine_log) }
      !/^([0-9a-f]+:)?(err|fixme|warn|trace):/ { print > "/dev/stderr"; fflush("/dev/stderr") }'
  rc=${PIPESTATUS[0]}
} 3>&1
if [ "$rc" -ne 0 ]; then
  echo "wine-run.sh: $1 exited with code $rc in the prefix $prefix" >&2
  if [ -s "$wine_log" ]; then
    echo "wine-run.sh: Wine's last lines:" >&2
    tail -n 40 "$wine_log" >&2
  fi
fi
exit "$rc"
