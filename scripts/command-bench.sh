#!/usr/bin/env bash
# How long a command from the command line takes under Wine, as ratios in one
# run (tests/bench/command_bench.cpp): a command to a running copy against the
# conversion of the same picture alone, and a command with no copy running
# against the program's own start to its window.
#   scripts/command-bench.sh [rounds]   (default 7)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh
rounds=${1:-7}

bash scripts/setup.sh >/dev/null
build=$here/build/mingw
cmake --preset mingw >/dev/null
cmake --build "$build" -j "${MURVANE_JOBS:-2}" --target murvane command_bench >/dev/null

prefix=$build/command-bench-wineprefix
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then murvane_start_xvfb 290 319; fi
scripts/wine-run.sh --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true

folder=$prefix/drive_c/command-bench
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/murvane.exe" "$folder/"
scripts/wine-run.sh --prefix "$prefix" "$build/command_bench.exe" "$rounds" 'C:\command-bench' 2>/dev/null
