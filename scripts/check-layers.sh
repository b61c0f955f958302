#!/usr/bin/env bash
# Checks that every file in src/ includes only headers of its own folder or of
# a layer below it:
#
#   app                                  rank 2
#   settings  pictures  countdown  help  rank 1 (the features, which do not
#                                        include one another)
#   platform                             rank 0
#
# and that a file in a core/ folder includes only core/ headers and no Windows
# header, so that every core builds natively. Prints each offending include
# and fails if there is one.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

rank() {
  case $1 in
    platform) echo 0 ;;
    settings | pictures | countdown | help) echo 1 ;;
    app) echo 2 ;;
    *) echo -1 ;;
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

while IFS= read -r file; do
  rel=${file#src/}
  folder=${rel%%/*}
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    fault "$file" 0 "a folder outside the layers (platform, settings, pictures, countdown, help, app)"
    continue
  fi
  in_core=0
  [[ $rel == */core/* ]] && in_core=1
  while IFS=: read -r line text; do
    if [[ $text =~ $quoted ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header != */* ]]; then
        continue  # beside the file itself: the same folder
      fi
      top=${header%%/*}
      theirs=$(rank "$top")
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
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "layers: $faults include(s) against the layer order" >&2
  exit 1
fi
echo "layers: every include follows the layer order"
