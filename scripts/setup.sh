#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12 and cross-builds
# the picture libraries (libjpeg-turbo, zlib, libspng, giflib, libwebp) for
# x86_64-w64-mingw32 from Debian's source packages, static, each into
# .cache/<library>-mingw64. Safe to run again: it only does what is missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${MURVANE_CACHE:-$here/.cache}

if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi

packages=(
  cmake ninja-build pkg-config dpkg-dev python3
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  nasm
  wine wine64 fonts-wine fonts-dejavu-core python3-fontforge
  xvfb xauth x11-utils xdotool imagemagick
  libjpeg62-turbo-dev libjpeg-turbo-progs
  zlib1g-dev libspng-dev libgif-dev libwebp-dev
  netpbm webp giflib-tools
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
zlib_prefix=$cache/zlib-mingw64
spng_prefix=$cache/libspng-mingw64
gif_prefix=$cache/giflib-mingw64
webp_prefix=$cache/libwebp-mingw64
for built in "$jpeg_prefix/lib/libjpeg.a" "$zlib_prefix/lib/libz.a" "$spng_prefix/lib/libspng_static.a" \
             "$gif_prefix/lib/libgif.a" "$webp_prefix/lib/libwebp.a"; do
  [ -f "$built" ] || need_src=1
done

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

toolchain=$here/cmake/mingw-w64-x86_64.cmake
cross=x86_64-w64-mingw32

# Unpacks Debian's source package $1 into $cache/src (once) and prints its
# folder. When the newest version's files are missing from the mirror (a
# security update not mirrored yet), the older versions it lists are tried.
debian_source() {
  local package=$1 folder
  mkdir -p "$cache/src"
  folder=$(cd "$cache/src" && ls -d "$package"-[0-9]*/ 2>/dev/null | head -n 1)
  if [ -z "$folder" ]; then
    (
      cd "$cache/src"
      apt-get source -qq "$package" >/dev/null 2>&1 && exit 0
      for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r); do
        apt-get source -qq "$package=$version" >/dev/null 2>&1 && exit 0
      done
      echo "setup: cannot fetch the source package $package" >&2
      exit 1
    )
    folder=$(cd "$cache/src" && ls -d "$package"-[0-9]*/ | head -n 1)
  fi
  echo "$cache/src/${folder%/}"
}

# Configures, builds and installs a CMake project for Windows: $1 the source
# folder, $2 the prefix, then its own options.
cross_cmake() {
  local src=$1 prefix=$2 build
  shift 2
  build=$cache/build-$(basename "$prefix")
  rm -rf "$build"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$zlib_prefix" "$@" >/dev/null
  cmake --build "$build" --target install >/dev/null
}

# libjpeg-turbo for Windows, static, with its SIMD code.
if [ ! -f "$jpeg_prefix/lib/libjpeg.a" ]; then
  echo "setup: cross-building libjpeg-turbo into $jpeg_prefix"
  cross_cmake "$(debian_source libjpeg-turbo)" "$jpeg_prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DWITH_JPEG8=OFF \
    -DCMAKE_ASM_NASM_COMPILER=nasm
fi

# zlib (for libspng), static, with its own configure.
if [ ! -f "$zlib_prefix/lib/libz.a" ]; then
  echo "setup: cross-building zlib into $zlib_prefix"
  src=$(debian_source zlib)
  rm -rf "$cache/build-zlib-mingw64"
  cp -a "$src" "$cache/build-zlib-mingw64"
  (
    cd "$cache/build-zlib-mingw64"
    CHOST=$cross CFLAGS=-O2 ./configure --static --prefix="$zlib_prefix" >/dev/null
    make -s libz.a >/dev/null
    make -s install >/dev/null
  )
fi

# libspng: its static library (its build file cannot leave out the DLL).
if [ ! -f "$spng_prefix/lib/libspng_static.a" ]; then
  echo "setup: cross-building libspng into $spng_prefix"
  cross_cmake "$(debian_source libspng)" "$spng_prefix" \
    -DSPNG_SHARED=ON -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF \
    -DZLIB_INCLUDE_DIR="$zlib_prefix/include" -DZLIB_LIBRARY="$zlib_prefix/lib/libz.a"
fi

# giflib: the library's own sources, as its makefile lists them.
if [ ! -f "$gif_prefix/lib/libgif.a" ]; then
  echo "setup: cross-building giflib into $gif_prefix"
  src=$(debian_source giflib)
  rm -rf "$cache/build-giflib-mingw64"
  cp -a "$src" "$cache/build-giflib-mingw64"
  make -s -C "$cache/build-giflib-mingw64" CC=$cross-gcc AR=$cross-ar libgif.a >/dev/null
  mkdir -p "$gif_prefix/include" "$gif_prefix/lib"
  cp "$cache/build-giflib-mingw64/gif_lib.h" "$gif_prefix/include/"
  cp "$cache/build-giflib-mingw64/libgif.a" "$gif_prefix/lib/"
fi

# libwebp: the decoder and the demuxer (for the first frame of an animation); no tools.
if [ ! -f "$webp_prefix/lib/libwebp.a" ]; then
  echo "setup: cross-building libwebp into $webp_prefix"
  cross_cmake "$(debian_source libwebp)" "$webp_prefix" \
    -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
fi
echo "setup: ready"
