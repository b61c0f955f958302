#!/usr/bin/env bash
# How long murvane.exe takes to show its main window under Wine, against an
# empty Win32 window program built the same way (tests/bench/empty_window.cpp:
# same compiler, flags, static runtime, stripped).
#   scripts/startup-bench.sh [runs]           (default 10)
#   scripts/startup-bench.sh --marks [runs]   (default 9)
# Both exes are copied into C:\startup-bench of a Wine prefix of their own in
# build/mingw; launch_probe.exe starts them in turn, each from its folder, and
# times CreateProcess to the first visible window with the program's caption,
# then closes it with Esc. One round is run first and not counted (a warm
# Wine). Prints every time, the medians, the ratio of the medians and the sizes.
#
# With --marks, where the time goes: both exes are built with timing marks
# (-DMURVANE_STARTUP_MARKS=ON, in build/mingw-marks) and started [runs] times
# each; for every mark the script prints the median of the milliseconds since
# the process was created, and the step from the mark before. The marks are
# read from Wine's +debugstr channel; a start that does not reach its window
# within five seconds is left out.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh
marks=
if [ "${1:-}" = "--marks" ]; then marks=1; shift; fi
runs=${1:-$([ -n "$marks" ] && echo 9 || echo 10)}

bash scripts/setup.sh >/dev/null
if [ -n "$marks" ]; then
  build=$here/build/mingw-marks
  cmake --preset mingw -B "$build" -DMURVANE_STARTUP_MARKS=ON >/dev/null
  cmake --build "$build" -j "${MURVANE_JOBS:-2}" --target murvane empty_window >/dev/null
else
  build=$here/build/mingw
  cmake --preset mingw >/dev/null
  cmake --build "$build" -j "${MURVANE_JOBS:-2}" --target murvane empty_window launch_probe >/dev/null
fi

prefix=$build/startup-bench-wineprefix
xvfb_pid=
keeper=
cleanup() {
  [ -n "$keeper" ] && kill "$keeper" 2>/dev/null || true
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

if [ -z "$marks" ]; then
  probe() {
    scripts/wine-run.sh --prefix "$prefix" "$build/launch_probe.exe" time "$1" \
      "Murvane  ver 1.1" 'C:\startup-bench\murvane.exe' "Empty window" 'C:\startup-bench\empty_window.exe' 2>/dev/null
  }
  probe 1 >/dev/null
  echo "startup-bench: $runs starts of each, window shown after (ms):"
  probe "$runs"
  echo "startup-bench: murvane.exe $(stat -c %s "$build/murvane.exe") bytes, empty_window.exe $(stat -c %s "$build/empty_window.exe") bytes"
  exit 0
fi

export WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml="
# A program kept running holds the desktop and the Wine server, as the
# prober does, so no start pays for bringing them up.
sleep 3600 | WINEDEBUG=-all wine cmd /c pause >/dev/null 2>&1 &
keeper=$!
sleep 2

marks() {  # exe -> one line per run: "<ms> <step>|<ms> <step>|..."
  local exe=$1 i pid log
  log=$(mktemp)
  for i in $(seq "$runs"); do
    (cd "$folder" && WINEDEBUG=+debugstr exec wine "$exe") >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      grep -q '"startup-mark [0-9.]* shown"' "$log" && break
      sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sed -n 's/.*"startup-mark \([0-9.]*\) \(.*\)"$/\1 \2/p' "$log" | paste -sd'|' -
  done
  rm -f "$log"
}
report() {  # title, lines of marks
  python3 -c '
import statistics, sys
title, lines = sys.argv[1], [l for l in sys.argv[2].splitlines() if "shown" in l]
print(f"{title}: {len(lines)} starts, median ms since the process was created")
steps = []
for line in lines:
    for i, mark in enumerate(line.split("|")):
        ms, step = mark.split(" ", 1)
        if i == len(steps): steps.append((step, []))
        steps[i][1].append(float(ms))
before = 0.0
for step, values in steps:
    m = statistics.median(values)
    print(f"  {step:<22} {m:7.1f}   +{m - before:6.1f}")
    before = m
' "$1" "$2"
}
report "murvane.exe" "$(marks murvane.exe)"
report "empty_window.exe" "$(marks empty_window.exe)"
