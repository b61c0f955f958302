#!/usr/bin/env bash
# Checks that every file in src/ includes only headers of its own folder or of
# a layer below it:
#
#   app                                  rank 3 (the changer, the main window, the tray;
#                                        app/core: the command table, the keys' text)
#   settings  pictures  countdown  help  rank 2 (the features, which do not
#                                        include one another)
#   ui                                   rank 1 (the window toolkit)
#   platform                             rank 0
#
# and that a file in a core/ folder includes only core/ headers and no Windows
# header, so that every core builds natively. Prints each offending include
# and fails if there is one.
set -uo pipefail
# An argument names another tree to check (the tests plant faults in a copy).
here=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$here" || exit 2

# Sets rank to the floor of a top folder (-1: none); no subshell, as it runs
# for every include.
rank_of() {
  case $1 in
    platform) rank=0 ;;
    ui) rank=1 ;;
    settings | pictures | countdown | help) rank=2 ;;
    app) rank=3 ;;
    *) rank=-1 ;;
  esac
}

windows_headers='^(windows|winuser|wingdi|winbase|winreg|winnt|windef|shellapi|shlobj|shlwapi|commctrl|commdlg|objbase|ole2|uxtheme|winerror)\.h$'

quoted='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angled='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'

faults=0
fault() {
  echo "$1:$2: $3" >&2
  faults=$((faults + 1))
}

# Every file's folder first, then every include of every file in one pass of
# grep (file:line:text), so that the check stays quick on any tree.
while IFS= read -r file; do
  rel=${file#src/}
  rank_of "${rel%%/*}"
  if [ "$rank" -lt 0 ]; then
    fault "$file" 0 "a folder outside the layers (platform, ui, settings, pictures, countdown, help, app)"
  fi
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

while IFS=: read -r file line text; do
  rel=${file#src/}
  folder=${rel%%/*}
  rank_of "$folder"
  own=$rank
  [ "$own" -lt 0 ] && continue  # already reported
  in_core=0
  [[ $rel == */core/* ]] && in_core=1
  if [[ $text =~ $quoted ]]; then
    header=${BASH_REMATCH[1]}
    if [[ $header != */* ]]; then
      continue  # beside the file itself: the same folder
    fi
    top=${header%%/*}
    rank_of "$top"
    theirs=$rank
    if [ "$theirs" -lt 0 ]; then
      fault "$file" "$line" "includes \"$header\", which is in no layer"
    elif [ "$top" != "$folder" ] && [ "$theirs" -ge "$own" ]; then
      fault "$file" "$line" "includes \"$header\": $top is not below $folder"
    elif [ "$in_core" -eq 1 ] && [[ $header != */core/* ]]; then
      fault "$file" "$line" "includes \"$header\": a core file includes only core headers"
    fi
  elif [[ $text =~ $angled ]]; then
    header=${BASH_REMATCH[1]}
    if [ "$in_core" -eq 1 ] && [[ ${header,,} =~ $windows_headers ]]; then
      fault "$file" "$line" "includes <$header>: a core file needs no Windows header"
    fi
  fi
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include' /dev/null)

if [ "$faults" -gt 0 ]; then
  echo "layers: $faults include(s) against the layer order" >&2
  exit 1
fi
echo "layers: every include follows the layer order"
