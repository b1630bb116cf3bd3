#!/usr/bin/env bash
# Full screen on an X server with no window manager, as in a kiosk: nothing
# resizes the course's window, so it keeps its first size (1280 × 800) on a
# 1920 × 1080 screen while SDL reports the screen's size. The course must
# draw for the window it really has and take the pointer in the same
# measure: the frame shown is the window's size, also once the window is
# resized behind SDL's back, and a click where the quit control shows ends
# the run.
#   unresized_window.sh COURSE PROBE
# Exits 77 (skipped) where no virtual screen can be had.
set -u

course=$1
probe=$2
. "$(dirname "$0")/virtual_screen.sh"
on_virtual_screen "-screen 0 1920x1080x24" "$0" "$@"
make_work

export SDL_AUDIODRIVER=dummy
export COURSE_SCREENSHOT_FILE="$work/shot.png" COURSE_SCREENSHOT_AFTER_FRAMES=1
"$course" 2>"$work/stderr" &
pid=$!

window=
for _ in $(seq 200); do
    window=$(xdotool search --name '^Course$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && [ -f "$work/shot.png" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the course ended before showing a frame"
    sleep 0.05
done
[ -n "$window" ] || fail "no course window"
[ -f "$work/shot.png" ] || fail "the course showed no first frame"

geometry=$(xdotool getwindowgeometry --shell "$window")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
[ "$width $height" = "1280 800" ] || skip "the window was resized to $width × $height; nothing to show here"

# A screenshot of the frame on show, by SIGUSR1; prints the size it was
# drawn for. Fails with MESSAGE when none comes (the failure said on
# stderr, as the caller keeps what is printed: `|| exit 1` after it).
#   shotSize MESSAGE
shotSize() {
    rm -f "$work/shot.png"
    kill -USR1 "$pid"
    for _ in $(seq 100); do
        [ -f "$work/shot.png" ] && break
        sleep 0.05
    done
    [ -f "$work/shot.png" ] || fail "$1" >&2
    "$probe" size "$work/shot.png" || fail "probe size" >&2
}

# The introduction runs 203 frames at 30 a second to the main screen.
sleep 7.5
drawn=$(shotSize "no screenshot of the main screen") || exit 1
[ "$drawn" = "$width $height" ] || fail "drawn for $drawn in a window of $width $height"

# Resized later to the screen's size, which SDL believed all along: SDL says
# nothing of it, and the course must still follow the window system.
xdotool windowmove "$window" 0 0 windowsize "$window" 1920 1080
sleep 0.3
drawn=$(shotSize "no screenshot after the resize") || exit 1
[ "$drawn" = "1920 1080" ] || fail "drawn for $drawn once the window was resized to 1920 1080"
# Exact fit of 1280 × 800 onto the 1920 × 1080 window: the quit control's
# centre (1216, 62 in the design) shows stretched by 1.5 × 1.35.
xdotool mousemove --window "$window" 1824 84 click 1
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "a click on the quit control as shown did not end the course"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the course ended with status $status"
echo "passed"
