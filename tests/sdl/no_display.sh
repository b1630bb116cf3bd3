#!/usr/bin/env bash
# Without any screen the course says so once and ends with status 1, rather
# than running on unseen. A damaged package is still what it reports first:
# the screen starts while the package is read, and the package's refusal
# comes before the missing screen is noticed.
#   no_display.sh COURSE
set -u
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$@" 2>&1 >/dev/null; }

err=$(run "$1")
status=$?
[ "$status" -eq 1 ] || { echo "FAILED: status $status, expected 1; stderr: $err"; exit 1; }
lines=$(grep -c "^course: no display (" <<<"$err")
[ "$lines" -eq 1 ] || { echo "FAILED: expected one 'course: no display' line; stderr: $err"; exit 1; }

empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
err=$(run "$1" --content "$empty")
status=$?
[ "$status" -eq 1 ] || { echo "FAILED: damaged package: status $status, expected 1; stderr: $err"; exit 1; }
grep -q "^course: $empty/manifest.json: the manifest is missing$" <<<"$err" ||
    { echo "FAILED: damaged package: no message naming the manifest; stderr: $err"; exit 1; }
! grep -q "no display" <<<"$err" || { echo "FAILED: damaged package reported as a missing display: $err"; exit 1; }
echo "passed"
