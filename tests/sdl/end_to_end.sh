#!/usr/bin/env bash
# The real course on a virtual screen, with the disk audio driver: the first
# frame shows the course, the main screen answers the pointer (hover look,
# then the about panel, opened and closed), the background music reaches
# the sound device, and the quit control ends the run with status 0. Then
# once more with no sound device, which the course reports and runs without,
# until a terminating signal ends it with status 0.
#   end_to_end.sh COURSE PROBE
# Exits 77 (skipped) where no virtual screen can be had. COURSE_E2E_KEEP=DIR
# keeps the screenshots of a failed run.
set -u

course=$1
probe=$2
. "$(dirname "$0")/virtual_screen.sh"
on_virtual_screen "-screen 0 1280x800x24" "$0" "$@"
make_work

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
export COURSE_SCREENSHOT_FILE="$work/shot.png" COURSE_SCREENSHOT_AFTER_FRAMES=1
"$course" 2>"$work/stderr" &
pid=$!

count() { "$probe" "$@" || fail "probe $*"; }

awaitShot || fail "the course showed no first frame"
cp "$work/shot.png" "$work/first.png"
[ "$(count colours "$work/first.png")" -ge 10 ] || fail "the first frame is blank or of one colour"

# The introduction runs 203 frames at 30 a second to the main screen.
sleep 7.5
shoot main.png
[ "$(count colours "$work/main.png")" -ge 50 ] || fail "the main screen is nearly blank"

# The about control, bottom right: its hover look, then its panel.
xdotool mousemove 1040 680
sleep 0.4
shoot hover.png
[ "$(count differ "$work/main.png" "$work/hover.png" 1000 648 80 64)" -gt 0 ] ||
    fail "the about control shows no hover look"
xdotool click 1
sleep 1.5
shoot about.png
[ "$(count differ "$work/hover.png" "$work/about.png" 300 150 680 500)" -gt 10000 ] ||
    fail "the about panel did not open"

# Its close control, then the quit control, top right.
xdotool mousemove 971 198 click 1
sleep 1.5
shoot closed.png
[ "$(count differ "$work/main.png" "$work/closed.png" 300 150 680 500)" -lt 10000 ] ||
    fail "the about panel did not close"
xdotool mousemove 1216 62 click 1
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "the quit control did not end the course"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the course ended with status $status"

[ "$(count loud "$work/sound.raw")" -gt 10000 ] || fail "the sound device heard only silence"
grep -q "no sound device" "$work/stderr" && fail "the course found no sound device"

# Without a sound device the course says so once and its clock runs on the
# wall clock: the introduction still animates frame after frame to the main
# screen. Frame 260 falls after the introduction, on a still main screen,
# where no frame changes the picture: the screenshot hook counts it all the same.
rm -f "$work/shot.png"
SDL_AUDIODRIVER=no-such-driver COURSE_SCREENSHOT_AFTER_FRAMES=260 "$course" 2>"$work/stderr" &
pid=$!
sleep 1
shoot intro.png
rm -f "$work/shot.png"
awaitShot 600 || fail "without a sound device the course did not reach its 260th frame"
cp "$work/shot.png" "$work/still.png"
[ "$(count differ "$work/intro.png" "$work/still.png" 0 0 1280 800)" -gt 10000 ] ||
    fail "without a sound device the introduction did not run on to the main screen"
[ "$(count differ "$work/main.png" "$work/still.png" 0 0 1280 800)" -lt 1000 ] ||
    fail "the 260th frame does not show the main screen"
# A terminating signal ends the course as its quit control does, at once
# (the signal ends the loop's sleep; allowed 2 s here).
kill -TERM "$pid"
for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "a terminating signal did not end the course within 2 s"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "after a terminating signal the course ended with status $status"
[ "$(grep -c "^course: no sound device (.*); running silent$" "$work/stderr")" -eq 1 ] ||
    fail "the missing sound device was not reported exactly once"
echo "passed"
