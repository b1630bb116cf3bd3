#!/usr/bin/env bash
# The course full screen on a virtual screen with a window manager, sound
# going to a file, left idle on its main screen: CPU share, resident memory,
# main-thread wake-ups per second and the intervals between them.
#   bench/window/measure_idle.sh COURSE WIDTHxHEIGHT [SECONDS]
# Needs Xvfb, openbox and strace. Prints one line per figure.
set -u
course=$1
size=$2
seconds=${3:-10}
display=${MEASURE_DISPLAY:-:113}
source "$(dirname "${BASH_SOURCE[0]}")/virtual-screen.sh"

startCourse "$course"
# The intro plays for about seven seconds; the main screen then stands.
sleep "${MEASURE_SETTLE:-12}"

ticks() { awk '{print $14 + $15}' "/proc/$course_pid/stat"; }
t0=$(ticks)
w0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
w1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
echo "cpu_percent $(echo "($t1 - $t0) / $hz / ($w1 - $w0) * 100" | bc -l | cut -c1-5)"
echo "rss_kb $(awk '/VmRSS/{print $2}' "/proc/$course_pid/status")"
echo "peak_rss_kb $(awk '/VmHWM/{print $2}' "/proc/$course_pid/status")"

# Wake-ups: the main thread's waits on the X connection.
timeout "$seconds" strace -q -p "$course_pid" -e trace=poll,ppoll,select,pselect6 -ttt -o "$work/trace" 2>/dev/null
python3 - "$work/trace" "$seconds" <<'PY'
import statistics, sys
times = [float(l.split()[0]) for l in open(sys.argv[1]) if 'POLLPRI' in l or 'ppoll' in l]
seconds = float(sys.argv[2])
print("wakeups_per_second %.1f" % (len(times) / seconds))
gaps = [(b - a) * 1000 for a, b in zip(times, times[1:])]
if gaps:
    even = sum(1 for g in gaps if abs(g - 1000 / 30) <= 2)
    print("interval_median_ms %.2f" % statistics.median(gaps))
    print("intervals_within_2ms_percent %.1f" % (100 * even / len(gaps)))
PY
