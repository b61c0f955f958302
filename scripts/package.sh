#!/usr/bin/env bash
# Makes the release a user downloads: dist/murvane-<version>-win64.zip with
# murvane.exe and readme.txt, and dist/SHA256SUMS beside it.
#   scripts/package.sh          build in build/mingw (or --build DIR) and package
#   scripts/package.sh --check  build twice from scratch, in build/package-a and
#                               build/package-b, compare the two exes and zips
#                               (exit 1 on any difference), then package
# The version is the project's (project(... VERSION) in CMakeLists.txt); the
# files in the zip carry the time of the last commit, so the same commit always
# gives the same bytes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

check=0
build=$here/build/mingw
while [ $# -gt 0 ]; do
  case $1 in
    --check) check=1 ;;
    --build) build=$(realpath -m "$2"); shift ;;
    *) echo "usage: scripts/package.sh [--check] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh
# The time of every file in the zip, taken once.
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 1767225600)}

# Builds murvane.exe in folder $1 from the mingw preset.
build_exe() {
  cmake --preset mingw -B "$1" >/dev/null
  cmake --build "$1" -j "${MURVANE_JOBS:-2}" --target murvane
}

# Zips $1/murvane.exe and the readme into $2 (UTF-8 readme with a byte-order
# mark and CRLF lines, for Notepad); fixed order, times and attributes.
make_zip() {
  local version
  version=$(cat "$1/version.txt")
  python3 - "$1/murvane.exe" "$here/package/readme.txt" "$version" "$stamp" "$2" <<'PY'
import sys, time, zipfile
exe, readme, version, stamp, out = sys.argv[1:]
date_time = time.gmtime(int(stamp))[:6]
text = open(readme, encoding="utf-8").read().replace("@VERSION@", version)
files = [
    ("murvane.exe", open(exe, "rb").read()),
    ("readme.txt", b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")),
]
with zipfile.ZipFile(out, "w") as z:
    for name, data in files:
        info = zipfile.ZipInfo(name, date_time)
        info.create_system = 0          # made on "Windows": no Unix owner or mode
        info.external_attr = 0x20       # FILE_ATTRIBUTE_ARCHIVE
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data, compresslevel=9)
PY
}

package_from() {
  local version name
  version=$(cat "$1/version.txt")
  name=murvane-$version-win64.zip
  mkdir -p dist
  rm -f dist/murvane-*-win64.zip dist/SHA256SUMS
  make_zip "$1" "dist/$name"
  (cd dist && sha256sum "$name" >SHA256SUMS)
  echo "package: dist/$name ($(stat -c %s "dist/$name") bytes; murvane.exe $(stat -c %s "$1/murvane.exe") bytes)"
  cat dist/SHA256SUMS
}

if [ "$check" = 0 ]; then
  build_exe "$build"
  package_from "$build"
  exit 0
fi

# Two builds from scratch in folders of different names, without a compiler
# cache, so that nothing is shared between them but the sources.
a=$here/build/package-a
b=$here/build/package-b
for dir in "$a" "$b"; do
  rm -rf "$dir"
  echo "== building in ${dir#"$here"/}"
  (unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER; build_exe "$dir") >"$dir.log" 2>&1 ||
    { cat "$dir.log"; echo "package: the build in $dir FAILED"; exit 1; }
  make_zip "$dir" "$dir/murvane.zip"
done
same=1
for file in murvane.exe murvane.zip; do
  sum_a=$(sha256sum <"$a/$file" | cut -d' ' -f1)
  sum_b=$(sha256sum <"$b/$file" | cut -d' ' -f1)
  echo "$file: a $sum_a"
  echo "$file: b $sum_b"
  if [ "$sum_a" = "$sum_b" ]; then
    echo "$file: identical"
  else
    echo "$file: DIFFERENT"
    cmp -l "$a/$file" "$b/$file" | head -n 10 || true
    same=0
  fi
done
[ "$same" = 1 ] || { echo "package: the two builds differ"; exit 1; }
package_from "$a"
