#!/usr/bin/env bash
# The course's resident memory in a real window, broken down by where it
# lies: on its idle main screen, then during a grammar narration.
#   bench/window/measure_memory.sh COURSE WIDTHxHEIGHT
# The course runs full screen on a virtual screen with a window manager, the
# sound going to a file; xdotool clicks Grammar, lesson 6 and Start as a
# learner would. Needs Xvfb, openbox and xdotool. Prints one line per
# figure, in kB:
#   rss              the whole resident set (VmRSS)
#   libraries        shared libraries mapped from files (.so)
#   other_files      other mapped files (fonts, locale, caches)
#   framebuffer      shared memory: the strip the frames go to the X server
#                    from, or where it cannot be had SDL's X image
#   heap             anonymous memory: heap, thread stacks, Cairo surfaces
# and the CPU share of the narration's last four seconds measured.
# MEASURE_DISPLAY picks the display (default :113).
set -u
course=$1
size=$2
display=${MEASURE_DISPLAY:-:113}
width=${size%x*}
height=${size#*x}
source "$(dirname "${BASH_SOURCE[0]}")/virtual-screen.sh"

startCourse "$course"

breakdown() {
    python3 - "$course_pid" "$1" <<'PY'
import sys
pid, state = sys.argv[1], sys.argv[2]
parts = {"libraries": 0, "other_files": 0, "framebuffer": 0, "heap": 0}
name = ""
for line in open(f"/proc/{pid}/smaps"):
    fields = line.split()
    if not fields[0].endswith(":"):
        name = fields[5] if len(fields) > 5 else ""
    elif fields[0] == "Rss:":
        kb = int(fields[1])
        if name.startswith("/SYSV") or name.startswith("/dev/shm") or name.startswith("/memfd"):
            parts["framebuffer"] += kb
        elif ".so" in name:
            parts["libraries"] += kb
        elif name.startswith("/"):
            parts["other_files"] += kb
        else:
            parts["heap"] += kb
rss = next(int(l.split()[1]) for l in open(f"/proc/{pid}/status") if l.startswith("VmRSS:"))
print(f"{state} rss {rss}")
for k, v in parts.items():
    print(f"{state} {k} {v}")
PY
}

# Design coordinates to the screen's: the course fills it, stretched.
click() {
    DISPLAY=$display xdotool mousemove $(($1 * width / 1280)) $(($2 * height / 800)) click 1
}

# The intro plays for about seven seconds; the main screen then stands.
sleep "${MEASURE_SETTLE:-15}"
breakdown idle
click 1128 180  # Grammar
sleep 14        # the section opens
click 292 712   # lesson 6
sleep 1.5
click 802 650   # Start: the narration speaks and the board turns its pages
sleep 4
ticks() { awk '{print $14 + $15}' "/proc/$course_pid/stat"; }
t0=$(ticks)
sleep 4
t1=$(ticks)
echo "grammar cpu_percent $(echo "($t1 - $t0) / $(getconf CLK_TCK) / 4 * 100" | bc -l | cut -c1-5)"
breakdown grammar
# MEASURE_SCREENSHOT=FILE keeps the screen as it was measured, to check.
if [ -n "${MEASURE_SCREENSHOT:-}" ]; then DISPLAY=$display import -window root "$MEASURE_SCREENSHOT"; fi
echo "peak_rss $(awk '/VmHWM/{print $2}' "/proc/$course_pid/status")"
