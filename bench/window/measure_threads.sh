#!/usr/bin/env bash
# The course full screen on a virtual screen with a window manager, left
# idle on its main screen: each thread's CPU share and context switches a
# second (from the scheduler's own nanosecond counts, finer than the
# process's clock ticks), then the interval between ticks, timed by a
# uprobe on the stage's tick (needs perf and the right to place probes;
# skipped otherwise).
#   bench/window/measure_threads.sh COURSE WIDTHxHEIGHT [SECONDS]
# MEASURE_DISPLAY picks the display (default :114); MEASURE_AUDIO the SDL
# audio driver (default disk, into a file under /dev/shm: a real device
# costs its own thread about what the dummy driver does); MEASURE_SOUND_FILE
# where the disk driver writes (/dev/null: about half of the audio thread's
# time is the file under /dev/shm growing page by page).
set -u
course=$(readlink -f "$1")
size=$2
seconds=${3:-20}
display=${MEASURE_DISPLAY:-:114}
group=measure$$
source "$(dirname "${BASH_SOURCE[0]}")/virtual-screen.sh"
finish() {
    stopAll
    perf probe -q -d "$group:tick$$" 2>/dev/null
}
trap finish EXIT

startCourse "$course" "${MEASURE_AUDIO:-disk}"
# The intro plays for about seven seconds; the main screen then stands.
sleep "${MEASURE_SETTLE:-12}"

python3 - "$course_pid" "$seconds" <<'PY'
import os, sys, time
pid, seconds = sys.argv[1], float(sys.argv[2])
def snapshot():
    threads = {}
    for t in os.listdir(f"/proc/{pid}/task"):
        try:
            ns = int(open(f"/proc/{pid}/task/{t}/schedstat").read().split()[0])
            status = open(f"/proc/{pid}/task/{t}/status").read().splitlines()
            switches = sum(int(l.split()[1]) for l in status if "ctxt_switches" in l)
            threads[t] = (ns, switches, open(f"/proc/{pid}/task/{t}/comm").read().strip())
        except OSError:
            pass
    return threads
before, start = snapshot(), time.time()
time.sleep(seconds)
after, elapsed = snapshot(), time.time() - start
total = 0
for t, (ns, switches, name) in sorted(after.items()):
    ns0, switches0, _ = before.get(t, (0, 0, name))
    total += ns - ns0
    print(f"thread {t} {name} cpu_percent {100 * (ns - ns0) / 1e9 / elapsed:.3f} switches_per_second {(switches - switches0) / elapsed:.1f}")
print(f"cpu_percent {100 * total / 1e9 / elapsed:.3f}")
PY

symbol=$(nm "$course" 2>/dev/null | awk '$3 == "_ZN5clips5Stage4tickEv" {print $3}')
if [ -z "$symbol" ] || ! perf probe -q -x "$course" --add "$group:tick$$=$symbol" 2>/dev/null; then
    echo "tick_intervals skipped (no perf, no symbol or no right to place a probe)"
    exit 0
fi
perf record -q -e "$group:tick$$" -p "$course_pid" -o "$work/ticks.data" -- sleep "$seconds" >/dev/null 2>&1
perf script -i "$work/ticks.data" -F time 2>/dev/null | tr -d ' :' >"$work/times"
python3 - "$work/times" <<'PY'
import statistics, sys
times = [float(l) for l in open(sys.argv[1]) if l.strip()]
gaps = sorted((b - a) * 1000 for a, b in zip(times, times[1:]))
if not gaps:
    sys.exit("no ticks recorded")
within = sum(1 for g in gaps if abs(g - 1000 / 30) <= 2)
print(f"tick_interval_median_ms {statistics.median(gaps):.2f}")
print(f"tick_intervals_within_2ms_percent {100 * within / len(gaps):.1f}")
print(f"tick_interval_p1_p99_max_ms {gaps[len(gaps) // 100]:.2f} {gaps[len(gaps) * 99 // 100]:.2f} {gaps[-1]:.2f}")
PY
