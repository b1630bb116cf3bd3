#!/usr/bin/env bash
# Runs enable-non-free.sh on sample apt sources of both formats and checks
# that exactly this release's Debian entries gain non-free, once.
set -euo pipefail
script="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # name expected actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") || true
    failures=$((failures + 1))
  fi
}

cat > "$scratch/debian.sources" <<'IN'
Types: deb
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian
Suites: trixie
Components: main

Types: deb
URIs: http://other.example/repo
Suites: stable
Components: main
IN
expected_sources='Types: deb
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main non-free-firmware non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian
Suites: trixie
Components: main

Types: deb
URIs: http://other.example/repo
Suites: stable
Components: main'

cat > "$scratch/sources.list" <<'IN'
# deb http://mirror.example/debian bookworm main
deb http://mirror.example/debian bookworm main contrib
deb [arch=amd64 signed-by=/x.gpg] http://mirror.example/debian bookworm-updates main
deb http://security.example/debian-security bookworm-security main non-free
deb-src http://mirror.example/debian bookworm main
deb http://other.example/repo stable main
IN
expected_list='# deb http://mirror.example/debian bookworm main
deb http://mirror.example/debian bookworm main contrib non-free
deb [arch=amd64 signed-by=/x.gpg] http://mirror.example/debian bookworm-updates main non-free
deb http://security.example/debian-security bookworm-security main non-free
deb-src http://mirror.example/debian bookworm main non-free
deb http://other.example/repo stable main'

changed="$(bash "$script" bookworm "$scratch/debian.sources" "$scratch/sources.list")"
check "names the files it changed" "$scratch/debian.sources
$scratch/sources.list" "$changed"
check "deb822 entries of this release" "$expected_sources" "$(cat "$scratch/debian.sources")"
check "one-line entries of this release" "$expected_list" "$(cat "$scratch/sources.list")"

again="$(bash "$script" bookworm "$scratch/debian.sources" "$scratch/sources.list")"
check "a second run changes nothing" "" "$again"
check "deb822 unchanged by a second run" "$expected_sources" "$(cat "$scratch/debian.sources")"
check "one-line unchanged by a second run" "$expected_list" "$(cat "$scratch/sources.list")"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "enable-non-free: all checks passed"
