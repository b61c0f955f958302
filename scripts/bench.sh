#!/usr/bin/env bash
# Benchmarks the JPEG to BMP conversion and the preview against djpeg.
#   scripts/bench.sh [runs]      (default 7; each figure is the best of that many)
# Builds a native Release tree in build/bench (no sanitizers), makes a
# 6000 x 4000 colour and gray test picture (cjpeg -quality 90 from generated
# PPM/PGM files, kept in build/bench/data), then for each picture prints:
#   - conversion wall time of ours / `djpeg -bmp`, both timed as whole child
#     processes writing their bitmap file (target <= 0.75, colour), and
#     ours / `djpeg -outfile /dev/null`, libjpeg-turbo's decode with its rows
#     thrown away: the floor (target <= 1.2, colour); ours reads the picture
#     a piece at a time, as the program does, and its CPU time over its wall
#     time shows how much of the writing overlaps the decoding;
#   - peak resident size of our conversion process minus that of an idle
#     process of the same program, against JPEG file size + 16 MiB
#     (ru_maxrss from wait4; /usr/bin/time -v figures are printed as a check);
#   - preview decode time / full decode time (target <= 0.5).
# Then the colour picture tagged as a portrait photo stored on its side (Exif
# orientation 6, seen as 4000 x 6000): time and peak of its turned conversion
# against the untagged one (targets: time ratio <= 1.3, peak at most 16 MiB
# above the untagged one's) and against `jpegtran -rotate 90` + `djpeg -bmp`.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-7}
out=$here/build/bench
data=$out/data

for tool in cjpeg djpeg jpegtran cmake; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh installs it)"; exit 2; }
done
if [ ! -x /usr/bin/time ]; then
  echo "bench: installing GNU time"
  apt-get install -y -qq time >/dev/null 2>&1 || { apt-get update -qq && apt-get install -y -qq time >/dev/null; }
fi

cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURVANE_SANITIZE=OFF >"$out.configure.log" 2>&1 \
  || { cat "$out.configure.log"; exit 1; }
cmake --build "$out" --target jpeg_bench -j 2 >"$out.build.log" 2>&1 || { cat "$out.build.log"; exit 1; }
bench=$out/tests/bench/jpeg_bench

mkdir -p "$data"
for kind in colour:ppm gray:pgm; do
  name=${kind%%:*}
  ext=${kind##*:}
  if [ ! -s "$data/$name.jpg" ]; then
    "$bench" make-image "$data/$name.$ext" 6000 4000
    cjpeg -quality 90 "$data/$name.$ext" >"$data/$name.jpg"
    rm -f "$data/$name.$ext"
  fi
done

# Independent check of the peak sizes with GNU time.
rss() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }

for name in colour gray; do
  jpg=$data/$name.jpg
  echo "== $name"
  "$bench" compare "$jpg" "$data" "$runs"
  echo "/usr/bin/time -v max RSS: ours $(rss "$bench" convert "$jpg" "$data/ours.bmp") KiB," \
       "idle $(rss "$bench" idle) KiB, djpeg $(rss djpeg -bmp -outfile "$data/djpeg.bmp" "$jpg") KiB"
done
echo "== colour, turned"
"$bench" turned "$data/colour.jpg" "$data" "$runs"
echo "/usr/bin/time -v max RSS: turned $(rss "$bench" convert "$data/tagged6.jpg" "$data/turned.bmp") KiB," \
     "untagged $(rss "$bench" convert "$data/colour.jpg" "$data/plain.bmp") KiB, idle $(rss "$bench" idle) KiB," \
     "jpegtran $(rss jpegtran -rotate 90 -outfile "$data/rotated.jpg" "$data/colour.jpg") KiB"
rm -f "$data/ours.bmp" "$data/djpeg.bmp" "$data"/tagged6.jpg "$data"/turned.bmp "$data"/plain.bmp "$data"/rotated.*
