#!/usr/bin/env bash
# Runs the full-screen start tests on a virtual screen, first with no window
# manager (as in a kiosk), then under openbox.
#   full_screen_start.sh TESTS
# Exits 77 (skipped) where no virtual screen can be had.
set -u

tests=$1
. "$(dirname "$0")/virtual_screen.sh"
on_virtual_screen "-screen 0 1920x1080x24" "$0" "$@"

export SDL_VIDEODRIVER=x11
COURSE_EXPECT_WINDOW_MANAGER=0 "$tests" || exit 1
command -v openbox >/dev/null || skip "openbox is not installed; the bare server passed"
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null' EXIT
announced=
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && announced=1 && break
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
done
[ -n "$announced" ] || skip "openbox did not start; the bare server passed"
COURSE_EXPECT_WINDOW_MANAGER=1 "$tests" || exit 1
echo "passed"
