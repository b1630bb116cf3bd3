#!/usr/bin/env bash
# Adds Debian's non-free component to the machine's own Debian entries for
# apt, in place: every entry whose suite is this release (or its -updates,
# -security, -backports) gains "non-free" among its components, keeping its
# URIs, suites and options as they are. Entries that have it already, and
# entries for other releases or other archives, are left alone, so running
# it again changes nothing.
#
# usage: enable-non-free.sh [CODENAME [FILE...]]
#   CODENAME defaults to this machine's (from /etc/os-release); the files
#   default to /etc/apt/sources.list.d/debian.sources (deb822) and
#   /etc/apt/sources.list (one-line). A file named *.sources is read as
#   deb822, any other as one-line. Prints each file it changed.
set -euo pipefail

codename="${1:-}"
if [ -z "$codename" ]; then
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
fi
if [ -z "$codename" ]; then
  echo "enable-non-free: cannot tell this machine's Debian release (no VERSION_CODENAME in /etc/os-release)" >&2
  exit 1
fi
shift || true
files=("$@")
if [ "${#files[@]}" -eq 0 ]; then
  for f in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
    [ -f "$f" ] && files+=("$f")
  done
fi

# deb822: stanzas are separated by blank lines; a stanza whose Suites name
# the release gets non-free appended to its Components line.
edit_deb822() {
  awk -v release="$codename" '
    function flush(   i, ours, comps) {
      ours = 0
      for (i = 1; i <= n; i++)
        if (lines[i] ~ /^Suites:/ && (" " substr(lines[i], 8) " ") ~ ("[ \t]" release "(-updates|-security|-backports)?[ \t]"))
          ours = 1
      for (i = 1; i <= n; i++) {
        if (ours && lines[i] ~ /^Components:/ && (" " substr(lines[i], 12) " ") !~ /[ \t]non-free[ \t]/)
          sub(/[ \t]*$/, " non-free", lines[i])
        print lines[i]
      }
      n = 0
    }
    /^[ \t]*$/ { flush(); print; next }
    { lines[++n] = $0 }
    END { flush() }
  ' "$1"
}

# One-line: "deb [options] URI SUITE COMPONENT..." for this release.
edit_one_line() {
  awk -v release="$codename" '
    {
      line = $0
      body = line
      sub(/\[[^]]*\]/, "", body)
      split(body, f, /[ \t]+/)
      start = (f[1] == "") ? 2 : 1
      if ((f[start] == "deb" || f[start] == "deb-src") && f[start + 2] ~ ("^" release "(-updates|-security|-backports)?$") &&
          (" " body " ") !~ /[ \t]non-free[ \t]/)
        sub(/[ \t]*$/, " non-free", line)
      print line
    }
  ' "$1"
}

for file in "${files[@]}"; do
  case "$file" in
    *.sources) edited="$(edit_deb822 "$file")" ;;
    *) edited="$(edit_one_line "$file")" ;;
  esac
  if [ "$edited" != "$(cat "$file")" ]; then
    printf '%s\n' "$edited" > "$file.new"
    chmod --reference="$file" "$file.new" 2>/dev/null || true
    mv "$file.new" "$file"
    echo "$file"
  fi
done
