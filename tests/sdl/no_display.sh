#!/usr/bin/env bash
# Without any screen the course says so once and ends with status 1, rather
# than running on unseen.
#   no_display.sh COURSE
set -u
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$1" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || { echo "FAILED: status $status, expected 1; stderr: $err"; exit 1; }
lines=$(grep -c "^course: no display (" <<<"$err")
[ "$lines" -eq 1 ] || { echo "FAILED: expected one 'course: no display' line; stderr: $err"; exit 1; }
echo "passed"
