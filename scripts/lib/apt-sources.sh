# Source-package entries for apt, made from the machine's own binary-package
# entries, so that they name whatever mirror the machine is configured for.
# Sourced by setup.sh (and its test); never run.
#
#   murvane_deb_src_update ROOT
#     ROOT is apt's folder (/etc/apt). When the machine has no source entries of
#     its own, writes ROOT/sources.list.d/murvane-deb-src.list (from one-line
#     "deb" entries) and/or murvane-deb-src.sources (from deb822 stanzas of
#     Types "deb"), each only when its content changes, and removes a file of
#     ours no longer needed. Returns 0 when it changed anything (apt-get update
#     is due), 1 when not. Writes through $SUDO when set.

# The one-line files and the deb822 files apt reads, ours left out.
murvane_apt_files() {
  local root=$1 kind=$2 f
  if [ "$kind" = list ] && [ -f "$root/sources.list" ]; then echo "$root/sources.list"; fi
  for f in "$root"/sources.list.d/*."$kind"; do
    [ -f "$f" ] || continue
    case ${f##*/} in murvane-deb-src.*) continue ;; esac
    echo "$f"
  done
}

# One-line entries: each "deb ..." line as "deb-src ...", or "HAS-SRC" when a
# "deb-src" line is already there.
murvane_deb_src_lines() {
  local files
  mapfile -t files < <(murvane_apt_files "$1" list)
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    /^[ \t]*deb-src[ \t]/ { print "HAS-SRC"; next }
    /^[ \t]*deb[ \t]/ { sub(/^[ \t]*deb/, "deb-src"); print }
  ' "${files[@]}"
}

# deb822 stanzas: each enabled stanza of Types "deb" again with Types
# "deb-src" (comments dropped), or "HAS-SRC" when a stanza already has it.
murvane_deb_src_stanzas() {
  local files
  mapfile -t files < <(murvane_apt_files "$1" sources)
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function flush(   i, types, n, t, deb, src) {
      if (count == 0) return
      n = split(typesValue, t, /[ \t]+/)
      for (i = 1; i <= n; i++) { if (t[i] == "deb") deb = 1; if (t[i] == "deb-src") src = 1 }
      if (tolower(enabled) != "no") {
        if (src) print "HAS-SRC"
        else if (deb) {
          if (printed++) print ""
          for (i = 1; i <= count; i++) print (i == typesLine ? "Types: deb-src" : lines[i])
        }
      }
      count = 0; typesValue = ""; typesLine = 0; enabled = ""
    }
    FNR == 1 { flush() }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      lines[++count] = $0
      if (match($0, /^[A-Za-z-]+:/)) {
        field = tolower(substr($0, 1, RLENGTH - 1))
        value = substr($0, RLENGTH + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (field == "types") { typesValue = value; typesLine = count }
        if (field == "enabled") enabled = value
      }
    }
    END { flush() }
  ' "${files[@]}"
}

# Makes PATH hold exactly CONTENT (or removes it for empty CONTENT); true when
# something changed.
murvane_apt_put() {
  local path=$1 content=$2
  if [ -z "$content" ]; then
    [ -e "$path" ] || return 1
    ${SUDO:-} rm -f "$path"
    return 0
  fi
  if [ -f "$path" ] && [ "$(cat "$path")" = "$content" ]; then return 1; fi
  printf '%s\n' "$content" | ${SUDO:-} tee "$path" >/dev/null
  return 0
}

murvane_deb_src_update() {
  local root=$1 lines stanzas changed=1
  lines=$(murvane_deb_src_lines "$root")
  stanzas=$(murvane_deb_src_stanzas "$root")
  if grep -qx HAS-SRC <<<"$lines"$'\n'"$stanzas"; then
    # The machine has source entries of its own; ours would only repeat them.
    lines=
    stanzas=
  elif [ -n "$lines$stanzas" ]; then
    local header="# Source-package entries made by Murvane's scripts/setup.sh from this machine's binary entries."
    [ -z "$lines" ] || lines="$header"$'\n'"$lines"
    [ -z "$stanzas" ] || stanzas="$header"$'\n'"$stanzas"
  fi
  ${SUDO:-} mkdir -p "$root/sources.list.d"
  murvane_apt_put "$root/sources.list.d/murvane-deb-src.list" "$lines" && changed=0
  murvane_apt_put "$root/sources.list.d/murvane-deb-src.sources" "$stanzas" && changed=0
  return $changed
}
