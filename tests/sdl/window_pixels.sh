#!/usr/bin/env bash
# What the X server shows of the course's window is the frame the course
# shows, drawn afresh: on the main screen, after a click opens the about
# panel, and after another window covered part of it and went away (the
# window is drawn again where it was uncovered). With shared memory images
# the course keeps no picture of the window and its screenshot is a fresh
# render; without them (`unshared`: the X server offers none) the course
# says so once and keeps a picture of its own, which must show the same.
#   window_pixels.sh COURSE PROBE [unshared]
# Exits 77 (skipped) where no virtual screen can be had.
set -u

course=$1
probe=$2
mode=${3:-shared}
. "$(dirname "$0")/virtual_screen.sh"
screen="-screen 0 1280x800x24"
[ "$mode" = unshared ] && screen="$screen -extension MIT-SHM"
on_virtual_screen "$screen" "$0" "$@"
make_work
command -v xmessage >/dev/null || skip "xmessage is not installed"

export SDL_AUDIODRIVER=dummy
export COURSE_SCREENSHOT_FILE="$work/shot.png" COURSE_SCREENSHOT_AFTER_FRAMES=1
"$course" 2>"$work/stderr" &
pid=$!
awaitShot || fail "the course showed no first frame"

count() { "$probe" "$@" || fail "probe $*"; }
# The X server's pixels against the course's screenshot of the same frame.
# A frame drawn whole in slices may be a unit off a fresh render in a few
# pixels under translucent art (never more); the window's own picture is
# the screenshot itself.
sameAsShown() {
    count grab "$work/x-$1"
    shoot "$1"
    local off
    off=$(count differ "$work/x-$1" "$work/$1" 0 0 1280 800 1)
    [ "$off" -eq 0 ] || fail "$1: $off pixels on the screen are not the frame shown"
    [ "$(count colours "$work/x-$1")" -ge 50 ] || fail "$1: the screen is nearly blank"
}

# The introduction runs 203 frames at 30 a second to the main screen.
sleep 7.5
sameAsShown main.png
# The about control, bottom right, opens its panel.
xdotool mousemove 1040 680 click 1
sleep 1.5
sameAsShown about.png
[ "$(count differ "$work/main.png" "$work/about.png" 300 150 680 500)" -gt 10000 ] ||
    fail "the about panel did not open"
# Another window over the middle of the screen, then gone.
xmessage -geometry 500x300+390+250 "over the course" 2>/dev/null &
cover=$!
sleep 1
count grab "$work/covered.png"
kill "$cover"
wait "$cover" 2>/dev/null
sleep 1
[ "$(count differ "$work/covered.png" "$work/about.png" 390 250 500 300)" -gt 10000 ] ||
    fail "the other window did not cover the course"
sameAsShown uncovered.png

kill -TERM "$pid"
wait "$pid"
pid=
said=$(grep -c "^course: the X server has no shared memory images (MIT-SHM); the window keeps a picture of its own$" \
    "$work/stderr")
if [ "$mode" = unshared ]; then
    [ "$said" -eq 1 ] || fail "the missing shared memory images were not reported exactly once"
else
    [ "$said" -eq 0 ] || fail "shared memory images were reported missing"
fi
echo "passed"
