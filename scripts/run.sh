#!/usr/bin/env bash
# Installs what is missing, builds murvane.exe and starts it under Wine in a
# virtual desktop, from the build's output folder (its settings file and
# wallpaper bitmap land beside the exe). Without a DISPLAY it starts Xvfb,
# saves a screenshot of the desktop to build/screenshot.png and keeps running
# until the program ends or Ctrl+C.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/lib/common.sh

bash scripts/setup.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target murvane

out=$here/build/mingw
prefix=$out/wineprefix
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  murvane_start_xvfb 60 89
fi

# Make the Wine prefix first (the first time takes a while), then start.
"$here/scripts/wine-run.sh" --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true
cd "$out"
"$here/scripts/wine-run.sh" --prefix "$prefix" explorer /desktop=murvane,1024x768 murvane.exe &
app=$!

if [ "$headless" = 1 ]; then
  # Wait for the virtual desktop, then give the program a moment to draw.
  for _ in $(seq 100); do
    xdotool search --name 'murvane - Wine desktop' >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 4
  import -window root "$here/build/screenshot.png"
  echo "run: no DISPLAY, so Murvane runs on a private Xvfb ($DISPLAY)."
  echo "run: screenshot of the desktop saved to build/screenshot.png"
  echo "run: press Ctrl+C to stop."
fi
wait "$app" || true
