# Shared pieces of the scripts; sourced, never run.

# Starts a private Xvfb on the first free display of FIRST..LAST with the given
# screen (default 1024x768x24); sets DISPLAY and xvfb_pid.
murvane_start_xvfb() {
  local first=$1 last=$2 screen=${3:-1024x768x24} n
  xvfb_pid=
  for n in $(seq "$first" "$last"); do
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    return 0
  done
  echo "no free X display in :$first..:$last" >&2
  return 1
}

# For the screenshot scripts: builds murvane.exe in $build (default build/mingw),
# makes a work folder and a Wine prefix of NAME's own inside the build folder,
# starts a private Xvfb, and cleans all of it up on exit.
# MURVANE_PREFIX_KIND=western, plain or hidpi takes a prefix of that kind (see
# wine-run.sh); the pictures then get "-western", "-plain" or "-hidpi" in their
# names; with hidpi, MURVANE_PREFIX_DPI=192 makes them "-192dpi".
# Sets build, prefix, work and shot_suffix; expects here (the repository's root).
murvane_screenshot_setup() {
  local name=$1
  build=$(realpath -m "${2:-$here/build/mingw}")
  if [ ! -f "$build/build.ninja" ]; then
    cmake --preset mingw -B "$build" >/dev/null
  fi
  cmake --build "$build" -j2 --target murvane

  prefix=$build/screenshot-$name-wineprefix
  shot_suffix=
  case ${MURVANE_PREFIX_KIND:-russian} in
    russian) ;;
    western | plain | hidpi) shot_suffix=-$MURVANE_PREFIX_KIND ;;
    *) echo "unknown MURVANE_PREFIX_KIND '$MURVANE_PREFIX_KIND'" >&2; return 1 ;;
  esac
  # Another DPI than the high-DPI prefix's 144: the pictures are named by it.
  if [ "${MURVANE_PREFIX_KIND:-}" = hidpi ] && [ -n "${MURVANE_PREFIX_DPI:-}" ] && [ "$MURVANE_PREFIX_DPI" != 144 ]; then
    shot_suffix=-${MURVANE_PREFIX_DPI}dpi
  fi
  prefix=$prefix$shot_suffix
  work=$(mktemp -d)
  xvfb_pid=
  trap murvane_screenshot_cleanup EXIT INT TERM
  murvane_start_xvfb 140 219
  # The prefix (with Wine's fonts: see wine-run.sh) is made on first use.
  "$here/scripts/wine-run.sh" --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true
}

murvane_screenshot_cleanup() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# For the benchmarks under Wine: a prefix NAME-wineprefix of their own in
# $build, a private Xvfb on a free display of FIRST..LAST when there is no
# DISPLAY, both cleaned up on exit, and an empty folder C:\NAME in the prefix.
# Sets prefix and folder; expects build.
murvane_bench_prefix() {
  local name=$1
  prefix=$build/$name-wineprefix
  xvfb_pid=
  trap 'WINEPREFIX=$prefix timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT INT TERM
  if [ -z "${DISPLAY:-}" ]; then murvane_start_xvfb "$2" "$3"; fi
  "$here/scripts/wine-run.sh" --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true
  folder=$prefix/drive_c/$name
  rm -rf "$folder"
  mkdir -p "$folder"
}
