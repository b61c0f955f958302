#!/usr/bin/env bash
# Time and peak memory of the preview and the apply on huge and hostile picture
# files (tests/bench/picture_memory_bench.cpp), each case in a process of its
# own under Wine; the files are made in a temporary folder and removed. Then
# the ratios of an 8000 x 6000 PNG and WebP applied against their reference
# decoders (pngtopnm, dwebp) decoding them (best of three; limits 1.5).
#   scripts/picture-memory-bench.sh [case...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build/mingw
[ -f "$build/build.ninja" ] || cmake --preset mingw >/dev/null
cmake --build "$build" -j2 --target picture_memory_bench >/dev/null
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(huge-jpg-preview huge-jpg-apply large-bmp-preview scans-preview scans-apply
                                progressive-preview photo-apply turned-photo-apply turned-photo-each-piece
                                png-zeros-preview png-zeros-apply png-real-preview png-real-apply
                                png-cut-preview gif-frames-preview gif-frames-apply tiff-preview tiff-apply
                                webp-8k-preview webp-8k-apply webp-flat-apply png-8k-apply)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case " ${cases[*]} " in
  *photo*) "$here/scripts/wine-run.sh" "$build/picture_memory_bench.exe" "Z:${work//\//\\}" make-photos 2>/dev/null ;;
esac
case " ${cases[*]} " in
  *tiff*) "$here/scripts/wine-run.sh" "$build/picture_memory_bench.exe" "Z:${work//\//\\}" make-tiff 2>/dev/null ;;
esac
case " ${cases[*]} " in
  *-8k-*)
    "$here/scripts/wine-run.sh" "$build/picture_memory_bench.exe" "Z:${work//\//\\}" make-8k 2>/dev/null
    cwebp -quiet -q 80 "$work/photo8k.png" -o "$work/photo8k.webp" ;;
esac
case " ${cases[*]} " in
  *webp-flat*)
    convert -size 8000x6000 xc:'#336699' "$work/flat8k.png"
    cwebp -quiet -q 80 "$work/flat8k.png" -o "$work/flat8k.webp" ;;
esac
declare -A seconds
for c in "${cases[@]}"; do
  line=$("$here/scripts/wine-run.sh" "$build/picture_memory_bench.exe" "Z:${work//\//\\}" "$c" 2>/dev/null)
  echo "$line"
  seconds[$c]=$(awk '{for (i = 2; i <= NF; ++i) if ($i == "s") { print $(i - 1); exit }}' <<<"$line")
done

# The best of three runs of a reference decoder, in seconds.
best_of_three() {
  local best="" t
  for _ in 1 2 3; do
    t=$( { TIMEFORMAT=%R; time "$@" >/dev/null 2>&1; } 2>&1 )
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}
ratio() {  # case, reference's name, its time
  awk -v c="$1" -v ours="${seconds[$1]}" -v name="$2" -v ref="$3" \
    'BEGIN { printf "%-20s %6.2f s against %s %6.2f s: ratio %.2f (limit 1.5)\n", c, ours, name, ref, ours / ref }'
}
if [ -n "${seconds[png-8k-apply]:-}" ]; then
  ratio png-8k-apply pngtopnm "$(best_of_three pngtopnm "$work/photo8k.png")"
fi
if [ -n "${seconds[webp-8k-apply]:-}" ]; then
  ratio webp-8k-apply dwebp "$(best_of_three dwebp "$work/photo8k.webp" -ppm -o /dev/null)"
fi
