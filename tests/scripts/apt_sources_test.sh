#!/usr/bin/env bash
# setup.sh's source-package entries, made in sample apt folders: from one-line
# and deb822 entries, a stale file of ours replaced, nothing added where the
# machine has source entries of its own.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$here/scripts/lib/apt-sources.sh"
SUDO=
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME EXPECTED-RETURN FILE EXPECTED-CONTENT ("-" for: no such file)
check() {
  local name=$1 want_rc=$2 file=$3 want=$4 rc=$5 got
  if [ -f "$file" ]; then got=$(grep -v '^# Source-package entries made by' "$file"); else got=-; fi
  if [ "$rc" != "$want_rc" ] || [ "$got" != "$want" ]; then
    echo "FAIL: $name: returned $rc (want $want_rc), ${file##*/}:"
    echo "$got"
    echo "-- want:"
    echo "$want"
    failures=$((failures + 1))
  fi
}

# The archives of the samples are those this machine's apt is configured with,
# so that no archive is named here: the first two URIs of its binary entries
# (the same one twice when it has only one), and two folders below the first
# for the entries that must not be copied.
mapfile -t uris < <(
  {
    murvane_apt_files /etc/apt list | xargs -r awk '/^[ \t]*deb[ \t]/ {
      for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/ && $i !~ /=/) { print $i; break } }'
    murvane_apt_files /etc/apt sources | xargs -r awk 'tolower($1) == "uris:" { print $2 }'
  } | awk '!seen[$0]++' | head -n 2)
if [ ${#uris[@]} -eq 0 ]; then
  echo "apt sources: this machine's apt has no binary entries to make samples from"
  exit 77
fi
main=${uris[0]%/}
security=${uris[1]:-${uris[0]}}
security=${security%/}
off=$main/murvane-test-off
stale=$main/murvane-test-stale

# Runs the update on a fresh folder made by the setup commands in $1.
fresh() {
  rm -rf "$work/apt"
  mkdir -p "$work/apt/sources.list.d"
  (cd "$work/apt" && eval "$1")
}

# One-line entries, with options, comments and a disabled file left out.
fresh 'cat >sources.list <<X
# deb-src $main bookworm main
deb $main bookworm main contrib

  deb [arch=amd64 signed-by=/k.gpg] $security bookworm-security main
X
echo "deb $off stable main" >sources.list.d/other.list.disabled'
murvane_deb_src_update "$work/apt"; rc=$?
check "one-line entries" 0 "$work/apt/sources.list.d/murvane-deb-src.list" "deb-src $main bookworm main contrib
deb-src [arch=amd64 signed-by=/k.gpg] $security bookworm-security main" $rc
check "one-line entries: no deb822 file" 0 "$work/apt/sources.list.d/murvane-deb-src.sources" - $rc
murvane_deb_src_update "$work/apt"; rc=$?
check "one-line entries, again: nothing to change" 1 "$work/apt/sources.list.d/murvane-deb-src.list" "deb-src $main bookworm main contrib
deb-src [arch=amd64 signed-by=/k.gpg] $security bookworm-security main" $rc

# deb822 stanzas over two files, a disabled stanza, a continuation line, a
# stale file of ours with another host, and no blank line at a file's end.
fresh 'cat >sources.list.d/main.sources <<X
Types: deb
# a comment inside the stanza
URIs: $main
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb
URIs: $off
Suites: bookworm
Components: main
Enabled: no
X
printf "types: deb\nURIs: $security\nSuites: bookworm-security\nComponents: main\nSigned-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n" >sources.list.d/security.sources
printf "Types: deb-src\nURIs: $stale\nSuites: bookworm\nComponents: main\n" >sources.list.d/murvane-deb-src.sources'
murvane_deb_src_update "$work/apt"; rc=$?
check "deb822 stanzas, stale file replaced" 0 "$work/apt/sources.list.d/murvane-deb-src.sources" "Types: deb-src
URIs: $main
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: $security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 ." $rc
check "deb822 stanzas: no one-line file" 0 "$work/apt/sources.list.d/murvane-deb-src.list" - $rc

# The machine's own source entries: ours would repeat them, so a file of ours
# goes and none is made.
for own in "Types: deb deb-src\nURIs: $main\nSuites: bookworm\nComponents: main\n>sources.list.d/main.sources" \
           "deb-src $main bookworm main\n>sources.list"; do
  fresh "printf '${own%%>*}' >${own##*>}
echo 'deb $main bookworm main' >sources.list.d/extra.list
echo 'deb-src $stale bookworm main' >sources.list.d/murvane-deb-src.list"
  murvane_deb_src_update "$work/apt"; rc=$?
  check "own source entries in ${own##*>}" 0 "$work/apt/sources.list.d/murvane-deb-src.list" - $rc
  murvane_deb_src_update "$work/apt"; rc=$?
  check "own source entries in ${own##*>}, again" 1 "$work/apt/sources.list.d/murvane-deb-src.sources" - $rc
done

# No entries at all: nothing to write.
fresh ':'
murvane_deb_src_update "$work/apt"; rc=$?
check "no entries" 1 "$work/apt/sources.list.d/murvane-deb-src.list" - $rc

if [ "$failures" -eq 0 ]; then echo "apt sources: all cases passed"; fi
[ "$failures" -eq 0 ]
