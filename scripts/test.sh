#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite:
# the portable core natively (with sanitizers) and the Windows build under Wine.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh

# The includes follow the layers before anything is built.
bash scripts/check-layers.sh || exit 1

bash scripts/setup.sh || exit 1
jobs=${MURVANE_JOBS:-2}

xvfb_pid=
cleanup() {
  local p
  for p in build/mingw/wineprefix build/mingw/wineprefix-western build/mingw/wineprefix-hidpi \
    build/mingw/wineprefix-plain; do
    [ -d "$p" ] && { WINEPREFIX=$here/$p /usr/lib/wine/wineserver -k 2>/dev/null || true; }
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  murvane_start_xvfb 90 120 1280x1024x24 || exit 1
fi

status=0
passed=0
failed=0
run_suite() {
  local preset=$1 log
  log=$(mktemp)
  echo "== $preset: configure and build"
  if ! cmake --preset "$preset" >"$log" 2>&1 || ! cmake --build --preset "$preset" -j "$jobs" >>"$log" 2>&1; then
    cat "$log"; rm -f "$log"
    echo "== $preset: build FAILED"
    status=1
    return
  fi
  echo "== $preset: tests"
  ctest --preset "$preset" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] || status=1
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    local f total
    f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + total - f))
    failed=$((failed + f))
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
  fi
  rm -f "$log"
}

run_suite native
run_suite native-tsan  # the JPEG conversion's writer thread under ThreadSanitizer
run_suite mingw
# The release package, unpacked and started as a user would.
if bash scripts/smoke.sh; then passed=$((passed + 1)); else status=1; failed=$((failed + 1)); fi

echo "total: $passed passed, $failed failed"
[ "$failed" -eq 0 ] || status=1
exit $status
