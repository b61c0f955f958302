#!/usr/bin/env bash
# The reading of a tree of 100 000 picture files in 1 000 folders against
# `cmd /c dir /s /b` over the same tree, and the memory the pictures found
# take against their paths' own bytes (tests/bench/tree_bench.cpp), in one run
# under Wine. The tree is made in a temporary folder and removed.
#   scripts/tree-bench.sh [folders] [pictures-a-folder]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build/mingw
folders=${1:-1000}
each=${2:-100}
[ -f "$build/build.ninja" ] || cmake --preset mingw >/dev/null
cmake --build "$build" -j2 --target tree_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Ten folders of a hundred sub-folders, each with its pictures and a file
# that is no picture; names as a camera and a person give them.
python3 - "$work/Фотографии" "$folders" "$each" <<'PY'
import os, sys
root, folders, each = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for f in range(folders):
    d = os.path.join(root, "Год %d" % (2000 + f // 100), "Поездка %03d" % (f % 100))
    os.makedirs(d, exist_ok=True)
    for p in range(each):
        open(os.path.join(d, "IMG_%04d.jpg" % p), "wb").close()
    open(os.path.join(d, "описание.txt"), "wb").close()
PY
"$here/scripts/wine-run.sh" "$build/tree_bench.exe" "Z:${work//\//\\}\\Фотографии" 2>/dev/null
