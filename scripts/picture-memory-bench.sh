#!/usr/bin/env bash
# Time and peak memory of the preview and the apply on huge and hostile picture
# files (tests/bench/picture_memory_bench.cpp), each case in a process of its
# own under Wine; the files are made in a temporary folder and removed.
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
                                png-cut-preview gif-frames-preview gif-frames-apply)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case " ${cases[*]} " in
  *photo*) "$here/scripts/wine-run.sh" "$build/picture_memory_bench.exe" "Z:${work//\//\\}" make-photos 2>/dev/null ;;
esac
for c in "${cases[@]}"; do
  "$here/scripts/wine-run.sh" "$build/picture_memory_bench.exe" "Z:${work//\//\\}" "$c" 2>/dev/null
done
