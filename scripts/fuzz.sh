#!/usr/bin/env bash
# Builds the libFuzzer target over the pictures core with clang and runs it.
#   scripts/fuzz.sh [seconds]     (default 600)
# Build tree: build/fuzz. The seed corpus (small JPEGs made with cjpeg in
# several modes, and bitmaps made with djpeg) goes to build/fuzz/seeds, the
# growing corpus to build/fuzz/corpus, crashing inputs to build/fuzz/findings.
# Prints the number of executions and of findings; exits 1 if there are any.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
out=$here/build/fuzz

for tool in clang clang++ cjpeg djpeg python3; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)"; exit 2; }
done

CC=clang CXX=clang++ cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMURVANE_SANITIZE=OFF >"$out.configure.log" 2>&1 || { cat "$out.configure.log"; exit 1; }
cmake --build "$out" --target jpeg_fuzz -j 2 >"$out.build.log" 2>&1 || { cat "$out.build.log"; exit 1; }

seeds=$out/seeds
mkdir -p "$seeds" "$out/corpus" "$out/findings"
if [ ! -f "$seeds/.made" ]; then
  tmp=$(mktemp -d)
  # Small pictures with gradients and edges, colour and gray, odd sizes.
  python3 - "$tmp" <<'PY'
import sys, math
out = sys.argv[1]
for (w, h) in [(1, 1), (7, 5), (16, 16), (33, 17), (64, 48)]:
    rgb = bytearray()
    gray = bytearray()
    for y in range(h):
        for x in range(w):
            v = int(127 + 120 * math.sin(x / 3.0) * math.cos(y / 4.0))
            rgb += bytes([v, (x * 255) // max(w - 1, 1), (y * 255) // max(h - 1, 1)])
            gray.append(255 if (x // 4 + y // 4) % 2 else v)
    open(f"{out}/c{w}x{h}.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rgb)
    open(f"{out}/g{w}x{h}.pgm", "wb").write(b"P5\n%d %d\n255\n" % (w, h) + gray)
PY
  n=0
  for src in "$tmp"/*.ppm "$tmp"/*.pgm; do
    base=$(basename "${src%.*}")
    for opts in "-quality 75" "-quality 20 -optimize" "-quality 95 -progressive" \
                "-quality 90 -sample 1x1" "-quality 85 -sample 2x1 -restart 1" "-quality 80 -arithmetic"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      cjpeg $opts "$src" >"$seeds/$base-$n.jpg" 2>/dev/null || rm -f "$seeds/$base-$n.jpg"
    done
  done
  # Bitmaps: 24-bit, 8-bit palette, OS/2 (core header) and RLE-less 4-colour ones.
  for j in "$seeds"/c16x16-*.jpg "$seeds"/g33x17-*.jpg; do
    b=$(basename "${j%.jpg}")
    djpeg -bmp "$j" >"$seeds/$b.bmp"
    djpeg -bmp -colors 16 "$j" >"$seeds/$b-16.bmp"
    djpeg -os2 "$j" >"$seeds/$b-os2.bmp"
  done
  rm -rf "$tmp"
  touch "$seeds/.made"
fi

log=$out/fuzz.log
set +e
"$out/tests/fuzz/jpeg_fuzz" "$out/corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=65536 \
  -artifact_prefix="$out/findings/" -print_final_stats=1 >"$log" 2>&1
rc=$?
set -e
execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
findings=$(find "$out/findings" -type f | wc -l)
tail -n 3 "$log" | grep -E '^#|DONE' || true
echo "fuzz: ran ${seconds}s, executions ${execs:-unknown}, corpus $(find "$out/corpus" -type f | wc -l) inputs," \
     "findings $findings (libFuzzer exit $rc; log $log)"
[ "$findings" -eq 0 ] && [ "$rc" -eq 0 ]
