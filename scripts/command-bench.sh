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

murvane_bench_prefix command-bench 290 319
cp "$build/murvane.exe" "$folder/"
scripts/wine-run.sh --prefix "$prefix" "$build/command_bench.exe" "$rounds" 'C:\command-bench' 2>/dev/null
