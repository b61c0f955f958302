#!/usr/bin/env bash
# How long murvane.exe takes to show its main window under Wine, against two
# yardsticks built the same way (same compiler, flags, static runtime,
# stripped): the same window built the plainest way, its thirty controls
# system controls filled by the system's own CB_DIR and LB_DIR, with the same
# manifest (tests/bench/plain_window.cpp), and an empty Win32 window
# (tests/bench/empty_window.cpp).
#   scripts/startup-bench.sh [runs]           (default 10)
#   scripts/startup-bench.sh --marks [runs]   (default 9)
# Both exes are copied into C:\startup-bench of a Wine prefix of their own in
# build/mingw; launch_probe.exe starts them in turn, each from its folder, and
# times CreateProcess to the first visible window with the program's caption,
# then closes it with Esc. One round is run first and not counted (a warm
# Wine). Prints every time, the medians, murvane.exe's ratio to each yardstick
# (of the medians, and the median of the rounds' ratios) and the sizes.
#
# With --marks, also where the time goes: both exes are built with timing
# marks (-DMURVANE_STARTUP_MARKS=ON, in build/mingw-marks) and started as above
# with Wine's +debugstr channel on; for every mark the script prints the median
# of the milliseconds since the process was created, and the step from the
# mark before. Starts whose marks do not reach "shown" are left out.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh
marks=
if [ "${1:-}" = "--marks" ]; then marks=1; shift; fi
runs=${1:-$([ -n "$marks" ] && echo 9 || echo 10)}

bash scripts/setup.sh >/dev/null
build=$here/build/mingw
configure=()
if [ -n "$marks" ]; then
  build=$here/build/mingw-marks
  configure=(-B "$build" -DMURVANE_STARTUP_MARKS=ON)
fi
cmake --preset mingw "${configure[@]}" >/dev/null
cmake --build "$build" -j "${MURVANE_JOBS:-2}" --target murvane plain_window empty_window launch_probe >/dev/null

murvane_bench_prefix startup-bench 260 289
cp "$build/murvane.exe" "$build/plain_window.exe" "$build/empty_window.exe" "$folder/"

probe() {
  scripts/wine-run.sh --prefix "$prefix" "$build/launch_probe.exe" time "$1" \
    "Murvane  ver 1.1" 'C:\startup-bench\murvane.exe' "Plain window" 'C:\startup-bench\plain_window.exe' \
    "Empty window" 'C:\startup-bench\empty_window.exe'
}
probe 1 >/dev/null 2>&1
echo "startup-bench: $runs starts of each, window shown after (ms):"
if [ -z "$marks" ]; then
  probe "$runs" 2>/dev/null
  echo "startup-bench: murvane.exe $(stat -c %s "$build/murvane.exe") bytes, plain_window.exe $(stat -c %s "$build/plain_window.exe") bytes, empty_window.exe $(stat -c %s "$build/empty_window.exe") bytes"
  exit 0
fi

# The marks of every start come on Wine's debug channel, in the order the
# starts were made; a start's marks begin with "wWinMain".
log=$(mktemp)
WINEDEBUG=+debugstr probe "$runs" 2>"$log"
python3 - "$log" <<'PY'
import re, statistics, sys
starts = {}
for line in open(sys.argv[1], errors="replace"):
    m = re.search(r'"startup-mark (\S+) ([0-9.]+) (.*)"$', line.rstrip())
    if not m:
        continue
    exe, ms, step = m.group(1), float(m.group(2)), m.group(3)
    if step == "wWinMain":
        starts.setdefault(exe, []).append([])
    if starts.get(exe):
        starts[exe][-1].append((step, ms))
for exe in ("murvane.exe", "plain_window.exe", "empty_window.exe"):
    whole = [marks for marks in starts.get(exe, []) if marks and marks[-1][0] == "shown"]
    print(f"{exe}: {len(whole)} starts; median ms since the process was created, and the step")
    before = 0.0
    for i, (step, _) in enumerate(whole[0] if whole else []):
        median = statistics.median(marks[i][1] for marks in whole)
        print(f"  {step:<20} {median:7.1f}  +{median - before:6.1f}")
        before = median
PY
rm -f "$log"
