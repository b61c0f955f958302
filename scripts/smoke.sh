#!/usr/bin/env bash
# Smoke test of the release as a user gets it: makes the package, unpacks it
# into a folder whose path has a blank and Cyrillic letters, starts murvane.exe
# under Wine, waits for the main window, closes it with Esc and expects
# Murvane.ini written beside the exe. Exit code 0 when all of that holds.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh

build=$here/build/mingw
prefix=$build/smoke-wineprefix
folder_win='C:\Мои программы\Murvane test'
folder=$prefix/drive_c/Мои\ программы/Murvane\ test
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
fail() { echo "smoke: FAILED: $*"; exit 1; }

bash scripts/package.sh --build "$build" >/dev/null || fail "scripts/package.sh"
cmake --build "$build" -j "${MURVANE_JOBS:-2}" --target launch_probe >/dev/null || fail "building launch_probe"
zip=$(ls dist/murvane-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no dist/murvane-*-win64.zip"

if [ -z "${DISPLAY:-}" ]; then murvane_start_xvfb 230 259 || fail "no X display"; fi
# The prefix is made on first use (that can take a minute).
timeout -k 10 300 scripts/wine-run.sh --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true
[ -d "$prefix/drive_c" ] || fail "no Wine prefix in $prefix"

rm -rf "$folder"
mkdir -p "$folder"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$folder" ||
  fail "unpacking $zip"
echo "smoke: $zip unpacked into $folder_win"

timeout -k 10 240 scripts/wine-run.sh --prefix "$prefix" "$build/launch_probe.exe" smoke \
  "$folder_win\\murvane.exe" "Murvane  ver 1.1" | sed 's/^/smoke: /'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "the program did not start and close as expected"
# The file is in the ANSI code page, or UTF-16 with its byte-order mark when a
# value (such as this Cyrillic folder on a Western system) needs it.
python3 - "$folder/Murvane.ini" <<'PY' || fail "no Murvane.ini with section [Option] beside murvane.exe"
import sys
try:
    data = open(sys.argv[1], "rb").read()
except OSError:
    sys.exit(1)
text = data[2:].decode("utf-16-le") if data.startswith(b"\xff\xfe") else data.decode("latin-1")
sys.exit(0 if "[Option]" in text.splitlines() else 1)
PY
echo "smoke: Murvane.ini written beside murvane.exe"
echo "smoke: passed"
