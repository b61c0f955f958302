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
# that a file in a core/ folder includes only core/ headers and no Windows
# header, so that every core builds natively, and that no unit (a header with
# its .cpp) reaches itself again through the includes of the units it includes,
# as a circle inside one floor would. Prints each offending include or circle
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
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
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
    # The units this unit uses: the header's name without .h, for a header
    # beside the file in the file's own folder.
    unit=${rel%.*}
    if [[ $header != */* ]]; then
      used=$(dirname "$rel")/${header%.h}
      [ "$used" != "$unit" ] && echo "$unit $used" >>"$edges"
      continue  # beside the file itself: the same folder
    fi
    used=${header%.h}
    [ "$used" != "$unit" ] && echo "$unit $used" >>"$edges"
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

# Circles: every group of units that reach one another through their includes
# (a strongly connected part of the graph of units). Those below were there
# before this check and are reported without failing; any other fails.
known_circles=(
  "pictures/core/jpeg_convert pictures/core/jpeg_decoder pictures/core/turned_rows"
  "platform/process platform/services"
)
while IFS= read -r members; do
  known=0
  for k in "${known_circles[@]}"; do [ "$k" = "$members" ] && known=1; done
  first=${members%% *}
  if [ "$known" -eq 1 ]; then
    echo "layers: note: a known circle of includes inside ${first%%/*}: $members" >&2
  else
    fault "src/$first" 0 "a circle of includes inside ${first%%/*}: $members"
  fi
done < <(python3 - "$edges" <<'PY'
import sys
from collections import defaultdict
graph = defaultdict(set)
for line in open(sys.argv[1]):
    a, b = line.split()
    graph[a].add(b)
# Tarjan's strongly connected components, without recursion.
index, low, on, stack, groups, counter = {}, {}, set(), [], [], [0]
for root in sorted(graph):
    if root in index:
        continue
    work = [(root, iter(sorted(graph[root])))]
    index[root] = low[root] = counter[0]; counter[0] += 1
    stack.append(root); on.add(root)
    while work:
        node, children = work[-1]
        advanced = False
        for child in children:
            if child not in index:
                index[child] = low[child] = counter[0]; counter[0] += 1
                stack.append(child); on.add(child)
                work.append((child, iter(sorted(graph[child]))))
                advanced = True
                break
            if child in on:
                low[node] = min(low[node], index[child])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[node])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop(); on.discard(member); group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(" ".join(sorted(group)))
for group in sorted(groups):
    print(group)
PY
)

if [ "$faults" -gt 0 ]; then
  echo "layers: $faults include(s) against the layer order or in a circle" >&2
  exit 1
fi
echo "layers: every include follows the layer order, and no new circle of includes"
