#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12 and cross-builds
# libjpeg-turbo for x86_64-w64-mingw32. Safe to run again: it only does what is missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${MURVANE_CACHE:-$here/.cache}

if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi

packages=(
  cmake ninja-build pkg-config dpkg-dev python3
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  nasm
  wine wine64 fonts-wine fonts-dejavu-core
  xvfb xauth x11-utils xdotool imagemagick
  libjpeg62-turbo-dev libjpeg-turbo-progs
  googletest
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

need_src=0
jpeg_prefix=$cache/libjpeg-turbo-mingw64
[ -f "$jpeg_prefix/lib/libjpeg.a" ] || need_src=1

# Source packages come from the mirror the machine already uses: its binary
# entries, copied as source entries (a file of ours made before is brought up
# to date too).
. "$here/scripts/lib/apt-sources.sh"
if [ "$need_src" = 1 ] || [ -e /etc/apt/sources.list.d/murvane-deb-src.list ] ||
   [ -e /etc/apt/sources.list.d/murvane-deb-src.sources ]; then
  if murvane_deb_src_update /etc/apt; then
    echo "setup: source package entries made from the configured binary entries"
    missing+=(__update__)
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  real=()
  for p in "${missing[@]}"; do [ "$p" = __update__ ] || real+=("$p"); done
  $SUDO apt-get update -qq
  if [ ${#real[@]} -gt 0 ]; then
    echo "setup: installing ${real[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${real[@]}" >/dev/null
  fi
fi

# libjpeg-turbo for Windows, static, with its SIMD code.
if [ "$need_src" = 1 ]; then
  echo "setup: cross-building libjpeg-turbo into $jpeg_prefix"
  mkdir -p "$cache/src"
  (
    cd "$cache/src"
    if ! ls -d libjpeg-turbo-*/ >/dev/null 2>&1; then
      apt-get source -qq libjpeg-turbo >/dev/null
    fi
    srcdir=$(ls -d "$cache"/src/libjpeg-turbo-*/ | head -n 1)
    rm -rf "$cache/build-libjpeg"
    cmake -S "$srcdir" -B "$cache/build-libjpeg" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
      -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DWITH_JPEG8=OFF \
      -DCMAKE_ASM_NASM_COMPILER=nasm >/dev/null
    cmake --build "$cache/build-libjpeg" --target install >/dev/null
  )
fi
echo "setup: ready"
