#!/usr/bin/env bash
# Fuzzes the pictures the system's codecs decode (PNG, GIF and TIFF seeds) under
# Wine, through the preview and the conversion:
#   scripts/fuzz-wic.sh [-t seconds] [random-seed]      (default 300 s, seed 1)
# Builds wic_fuzz.exe in build/mingw (tests/fuzz/wic_fuzz.cpp), makes the seeds
# with scripts/lib/fuzz_seeds.py in build/fuzz-wic/seeds, and runs it in a
# prefix of its own. Prints runs, their rate and how they ended; an input that
# crashed the run or broke a check is kept in build/fuzz-wic/findings and the
# script exits 1.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$here/build/fuzz-wic
seconds=300
random=1
while [ $# -gt 0 ]; do
  case $1 in
    -t) seconds=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) random=$1; shift ;;
  esac
done

build=$here/build/mingw
[ -f "$build/build.ninja" ] || cmake --preset mingw >/dev/null
cmake --build "$build" -j 2 --target wic_fuzz >"$out.build.log" 2>&1 || { cat "$out.build.log"; exit 1; }

rm -rf "$out/seeds" "$out/work"
mkdir -p "$out/seeds" "$out/work" "$out/findings"
python3 "$here/scripts/lib/fuzz_seeds.py" png "$out/seeds"
python3 "$here/scripts/lib/fuzz_seeds.py" gif "$out/seeds"
python3 "$here/scripts/lib/fuzz_seeds.py" tiff "$out/seeds"

windows() { echo "Z:${1//\//\\}"; }
set +e
"$here/scripts/wine-run.sh" --prefix "$build/wineprefix-fuzz" "$build/wic_fuzz.exe" \
  "$(windows "$out/seeds")" "$(windows "$out/work")" "$seconds" "$random"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  for f in "$out"/work/current.*; do
    [ -f "$f" ] && cp "$f" "$out/findings/$(date +%s)-$(basename "$f")"
  done
  echo "fuzz-wic: the run ended with $rc; its input is in $out/findings"
  exit 1
fi
