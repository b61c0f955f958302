#!/usr/bin/env bash
# Runs a command with a small file system of its own mounted for it:
#   full-disk.sh command [args...]
# A 1 MiB tmpfs is mounted on a fresh folder, whose path the command finds in
# MURVANE_SMALL_DISK; tests fill it up to see how the program copes with a full
# disk. Needs the right to mount (root); exits 77 (skipped) without it.
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/murvane-small-disk.XXXXXX")
if ! mount -t tmpfs -o size=1m,mode=1777 murvane-small-disk "$dir" 2>/dev/null; then
  rmdir "$dir"
  echo "full-disk: cannot mount a tmpfs here; skipped"
  exit 77
fi
cleanup() { umount "$dir" 2>/dev/null || umount -l "$dir"; rmdir "$dir"; }
trap cleanup EXIT
export MURVANE_SMALL_DISK=$dir
set +e
"$@"
rc=$?
set -e
exit $rc
