#!/usr/bin/env bash
# The decoders linked into the program (PNG by libspng, GIF by giflib, WebP by
# libwebp), as tests/decoders/picture_dump drives them, against each format's
# own reference decoder on generated files of every kind the program reads:
# pixels exact, whole (read in the conversion's bands) and sampled as the
# preview samples them; then files cut short and sizes that cannot fit.
# Usage: linked_decoders_test.sh PICTURE_DUMP
set -uo pipefail

dump=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in pngtopam gif2rgb dwebp cwebp img2webp webpmux; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing (scripts/setup.sh installs it)"; exit 77; }
done
im=/usr/bin/convert
python=/usr/bin/python3
[ -x "$python" ] || python=python3
[ -x "$im" ] || im=convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check NAME FILE REFERENCE [compare.py options]: whole, then as the bitmap
# the conversion writes (over a background colour), then (unless sampling=no)
# sampled to a third of its size and to a size that is not a whole fraction.
sampling=yes
check() {
  local name=$1 file=$2 reference=$3
  shift 3
  local options=("$@")
  if ! "$dump" "$file" >"$work/ours.pam" 2>"$work/err"; then
    fail "$name: $(cat "$work/err")"
    return
  fi
  "$python" "$here/compare.py" "$work/ours.pam" "$reference" "$@" || { fail "$name: whole"; return; }
  if ! "$dump" "$file" --bitmap 2a6f97 >"$work/bitmap.pam" 2>"$work/err"; then
    fail "$name: bitmap: $(cat "$work/err")"
    return
  fi
  "$python" "$here/compare.py" "$work/bitmap.pam" "$reference" "$@" --over 2a6f97 || { fail "$name: bitmap"; return; }
  [ "$sampling" = yes ] || return
  local width height
  read -r width height < <(sed -n 's/^WIDTH //p;s/^HEIGHT //p' "$work/ours.pam" | tr '\n' ' ')
  for size in "$(((width + 2) / 3)) $(((height + 2) / 3))" "$(((width * 5 + 6) / 7)) $(((height * 2 + 2) / 3))"; do
    set -- $size
    "$dump" "$file" --sample "$1" "$2" >"$work/sampled.pam" 2>"$work/err" || { fail "$name: sampled: $(cat "$work/err")"; return; }
    "$python" "$here/compare.py" "$work/sampled.pam" "$reference" --sample "$1" "$2" "${options[@]}" || fail "$name: sampled to $1 x $2"
  done
}

# expect NAME FILE CODE: picture_dump's exit code for a file it must refuse
# (2 damaged, 3 too large), whole and sampled.
expect() {
  local name=$1 file=$2 code=$3 got
  "$dump" "$file" >/dev/null 2>&1; got=$?
  [ "$got" = "$code" ] || fail "$name: exit code $got, expected $code"
  "$dump" "$file" --sample 8 8 >/dev/null 2>&1; got=$?
  [ "$got" = "$code" ] || fail "$name (sampled): exit code $got, expected $code"
  "$dump" "$file" --bitmap 000000 >/dev/null 2>&1; got=$?
  [ "$got" = "$code" ] || fail "$name (bitmap): exit code $got, expected $code"
}

# --- PNG: every colour type and depth, Adam7, tRNS, animated ---------------------
"$python" "$here/make_png.py" "$work/png"
for file in "$work"/png/*.png; do
  name=$(basename "$file" .png)
  if [ "$name" = rgb8-key ]; then
    # netpbm leaves the colour key of an RGB picture opaque; libpng's reading,
    # as ImageMagick does it, is the reference here.
    "$im" "$file" -depth 8 "pam:$work/ref.pam"
  else
    pngtopam -alphapam "$file" >"$work/ref.pam"
  fi
  check "png $name" "$file" "$work/ref.pam"
done

# --- GIF: giflib's gif2rgb for plain pictures; the first frame and transparency --
"$im" -size 45x31 -seed 3 plasma:fractal -colors 60 "$work/plain.gif"
"$im" "$work/plain.gif" -interlace GIF "$work/interlaced.gif"
"$im" -size 5x300 -seed 4 plasma:fractal -colors 9 -interlace GIF "$work/tall-interlaced.gif"
for name in plain interlaced tall-interlaced; do
  read -r w h < <("$im" identify -format '%w %h' "$work/$name.gif" 2>/dev/null || identify -format '%w %h' "$work/$name.gif")
  gif2rgb -1 -o "$work/ref.rgb" "$work/$name.gif"
  check "gif $name" "$work/$name.gif" "$work/ref.rgb" --size "$w" "$h"
done
# Transparent, a frame smaller than its screen, and an animation: the first
# frame on a transparent screen (ImageMagick reads it through giflib's rules).
"$im" -size 40x30 xc:none -fill red -draw 'circle 20,15 20,5' -fill blue -draw 'rectangle 2,2 9,9' "$work/transparent.gif"
"$im" -size 20x10 -seed 5 plasma:fractal -colors 20 -set page 45x31+7+9 "$work/offset.gif"
"$im" -delay 10 "$work/plain.gif" \( "$work/plain.gif" -negate \) "$work/animated.gif"
for name in transparent offset animated; do
  "$im" "$work/$name.gif[0]" -background none -flatten -depth 8 "pam:$work/ref.pam"
  check "gif $name" "$work/$name.gif" "$work/ref.pam"
done

# --- WebP: dwebp for lossy, lossless, alpha; the first frame of an animation -----
"$im" -size 64x48 -seed 6 plasma:fractal "$work/opaque.png"
"$im" "$work/opaque.png" \( -size 64x48 radial-gradient: \) -alpha off -compose CopyOpacity -composite \
  "PNG32:$work/alpha.png"
cwebp -quiet -q 80 "$work/opaque.png" -o "$work/lossy.webp"
cwebp -quiet -lossless "$work/alpha.png" -o "$work/lossless.webp"
cwebp -quiet -q 70 "$work/alpha.png" -o "$work/lossy-alpha.webp"
"$im" "$work/opaque.png" -negate "$work/second.png"
img2webp -quiet -lossy "$work/opaque.png" "$work/second.png" -o "$work/animated.webp" 2>/dev/null ||
  img2webp -lossy "$work/opaque.png" "$work/second.png" -o "$work/animated.webp" >/dev/null
# Widths whose bitmap rows are padded; a picture that is opaque but lossless.
"$im" -size 61x37 -seed 7 plasma:fractal "$work/odd.png"
cwebp -quiet -q 80 "$work/odd.png" -o "$work/odd-lossy.webp"
cwebp -quiet -lossless "$work/odd.png" -o "$work/odd-lossless.webp"
"$im" "$work/alpha.png" -crop 63x47+0+0 +repage "PNG32:$work/odd-alpha.png"
cwebp -quiet -q 70 "$work/odd-alpha.png" -o "$work/odd-alpha.webp"
sampling=no
for name in lossy lossless lossy-alpha odd-lossy odd-lossless odd-alpha; do
  dwebp -quiet "$work/$name.webp" -pam -o "$work/ref.pam"
  check "webp $name" "$work/$name.webp" "$work/ref.pam"
done
webpmux -get frame 1 "$work/animated.webp" -o "$work/frame1.webp" >/dev/null 2>&1
dwebp -quiet "$work/frame1.webp" -pam -o "$work/ref.pam"
check "webp animated" "$work/animated.webp" "$work/ref.pam"
# An animation whose first frame lies inside a larger canvas, transparent
# around it (the canvas reaches past the frame of the second).
webpmux -frame "$work/odd-lossy.webp" +100+10+6 -frame "$work/lossy.webp" +100+0+0 \
  -o "$work/placed.webp" >/dev/null 2>&1
dwebp -quiet "$work/odd-lossy.webp" -pam -o "$work/ref.pam"
check "webp animated, first frame placed" "$work/placed.webp" "$work/ref.pam" --at 10 6
# The preview of a WebP is decoded scaled, by libwebp's own scaler.
# (dwebp takes no animation: the first frame, which covers the canvas, is
# its reference.)
for name in lossy lossless lossy-alpha animated; do
  reference=$work/$name.webp
  [ "$name" = animated ] && reference=$work/frame1.webp
  "$dump" "$work/$name.webp" --sample 21 16 >"$work/ours.pam" &&
    dwebp -quiet "$reference" -resize 21 16 -pam -o "$work/ref.pam" &&
    "$python" "$here/compare.py" "$work/ours.pam" "$work/ref.pam" || fail "webp $name scaled"
done

# --- Refused: cut short, damaged, too large ---------------------------------------
cut() { head -c "$2" "$1" >"$3"; }
cut "$work/png/rgba8.png" 200 "$work/short.png"
expect "png cut in its pixels" "$work/short.png" 2
cut "$work/png/rgba8.png" 20 "$work/header.png"
expect "png cut in its header" "$work/header.png" 2
cut "$work/png/rgba8-adam7.png" 300 "$work/short-adam7.png"
expect "interlaced png cut short" "$work/short-adam7.png" 2
cut "$work/plain.gif" 400 "$work/short.gif"
expect "gif cut short" "$work/short.gif" 2
cut "$work/lossless.webp" 300 "$work/short.webp"
expect "webp cut short" "$work/short.webp" 2
cut "$work/lossy.webp" $(($(stat -c %s "$work/lossy.webp") * 2 / 3)) "$work/short-lossy.webp"
expect "lossy webp cut short" "$work/short-lossy.webp" 2
"$python" - "$work" <<'PY'
import struct, sys, zlib
folder = sys.argv[1]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(w, h, rows=b""):
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
# 1.44 G pixels: a bitmap past 4 GiB. 300 000 wide: wider than a row may be.
open(folder + "/huge.png", "wb").write(png(40000, 36000))
open(folder + "/wide.png", "wb").write(png(300000, 2))
# A GIF screen of 65535 x 65535: refused from the screen descriptor.
open(folder + "/huge.gif", "wb").write(b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0, 0, 0) + b";")
# A CRC that does not match.
good = png(2, 2, b"\0" + bytes(6) + b"\0" + bytes(6))
bad = bytearray(good); bad[29] ^= 1
open(folder + "/crc.png", "wb").write(bytes(bad))
# A text chunk whose CRC does not match: left out, the picture read.
text = chunk(b"tEXt", b"Comment\0damaged")
text = text[:-1] + bytes([text[-1] ^ 1])
open(folder + "/text-crc.png", "wb").write(good[:33] + text + good[33:])
PY
expect "png of 1.44 G pixels" "$work/huge.png" 3
expect "png 300 000 pixels wide" "$work/wide.png" 3
expect "gif screen of 65535 x 65535" "$work/huge.gif" 3
expect "png with a wrong CRC" "$work/crc.png" 2
expect "png with a damaged text chunk" "$work/text-crc.png" 0

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all linked decoder cases pass"
