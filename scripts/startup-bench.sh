#!/usr/bin/env bash
# How long murvane.exe takes to show its main window under Wine, against an
# empty Win32 window program built the same way (tests/bench/empty_window.cpp:
# same compiler, flags, static runtime, stripped).
#   scripts/startup-bench.sh [runs]      (default 10)
# Both exes are copied into C:\startup-bench of a Wine prefix of their own in
# build/mingw; launch_probe.exe starts them in turn, each from its folder, and
# times CreateProcess to the first visible window with the program's caption,
# then closes it with Esc. One round is run first and not counted (a warm
# Wine). Prints every time, the medians, the ratio of the medians and the sizes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh
runs=${1:-10}

bash scripts/setup.sh >/dev/null
build=$here/build/mingw
cmake --preset mingw >/dev/null
cmake --build "$build" -j "${MURVANE_JOBS:-2}" --target murvane empty_window launch_probe >/dev/null

prefix=$build/startup-bench-wineprefix
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then murvane_start_xvfb 260 289; fi
scripts/wine-run.sh --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true

folder=$prefix/drive_c/startup-bench
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/murvane.exe" "$build/empty_window.exe" "$folder/"
probe() {
  scripts/wine-run.sh --prefix "$prefix" "$build/launch_probe.exe" time "$1" \
    "Murvane  ver 1.1" 'C:\startup-bench\murvane.exe' "Empty window" 'C:\startup-bench\empty_window.exe' 2>/dev/null
}
probe 1 >/dev/null
echo "startup-bench: $runs starts of each, window shown after (ms):"
probe "$runs"
echo "startup-bench: murvane.exe $(stat -c %s "$build/murvane.exe") bytes, empty_window.exe $(stat -c %s "$build/empty_window.exe") bytes"
