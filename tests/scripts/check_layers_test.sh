#!/usr/bin/env bash
# The layer check passes on the tree as it is and fails on a copy with one
# include planted against the order: a lower floor reaching up, two features
# reaching sideways, a core reaching out of its core or into Windows, a
# circle of includes inside a floor, and a folder no floor knows.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$here/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

if ! out=$(bash "$check" "$here" 2>&1); then
  echo "FAIL: the tree as it is: $out"
  failures=$((failures + 1))
fi

# file (below src/) | the line planted at its top | what the message must name
cases=(
  'platform/services.cpp|#include "ui/form.h"|ui is not below platform'
  'platform/core/paths.cpp|#include "settings/core/options.h"|settings is not below platform'
  'ui/wnd.cpp|#include "pictures/wallpaper.h"|pictures is not below ui'
  'ui/lists.cpp|#include "app/main_form.h"|app is not below ui'
  'pictures/wallpaper.cpp|#include "settings/ini_file.h"|settings is not below pictures'
  'help/help_form.cpp|#include "app/main_form.h"|app is not below help'
  'ui/core/file_lists.cpp|#include "ui/form.h"|a core file includes only core headers'
  'settings/core/options.cpp|#include <windows.h>|a core file needs no Windows header'
  'ui/core/error_text.cpp|#include "gadgets/thing.h"|which is in no layer'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  rm -rf "$work/tree" && mkdir "$work/tree" && cp -r "$here/src" "$work/tree/src"
  { echo "$line"; cat "$here/src/$file"; } >"$work/tree/src/$file"
  if out=$(bash "$check" "$work/tree" 2>&1); then
    echo "FAIL: $file with $line passed the check"
    failures=$((failures + 1))
  elif [[ $out != *"src/$file:1: "*"$want"* ]]; then
    echo "FAIL: $file with $line: the check said: $out"
    failures=$((failures + 1))
  fi
done

# A circle inside a floor: the window base and its accessible objects
# including each other, as they once did.
rm -rf "$work/tree" && mkdir "$work/tree" && cp -r "$here/src" "$work/tree/src"
{ echo '#include "ui/wnd.h"'; cat "$here/src/ui/accessible.cpp"; } >"$work/tree/src/ui/accessible.cpp"
if out=$(bash "$check" "$work/tree" 2>&1); then
  echo "FAIL: a circle of ui/accessible and ui/wnd passed the check"
  failures=$((failures + 1))
elif [[ $out != *"a circle of includes inside ui: ui/accessible ui/wnd"* ]]; then
  echo "FAIL: a circle of ui/accessible and ui/wnd: the check said: $out"
  failures=$((failures + 1))
fi

rm -rf "$work/tree" && mkdir -p "$work/tree/src/gadgets" && cp -r "$here/src/." "$work/tree/src/"
echo '#include "platform/text.h"' >"$work/tree/src/gadgets/thing.cpp"
if bash "$check" "$work/tree" >/dev/null 2>&1; then
  echo "FAIL: a folder outside the floors passed the check"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "check_layers_test: all cases as expected"
exit $((failures > 0))
