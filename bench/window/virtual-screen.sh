# Shared by the window measurements (source it): a virtual screen with a
# window manager, and the course full screen on it, its sound going to a
# file in `work` (in memory where it can be, so that writing it costs no
# disk). The caller sets `display` and `size` first. Everything started,
# and `work`, goes when the script exits; a caller with more to undo sets
# its own trap and calls stopAll from it.
pids=()
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)

# Stops all that startCourse() started and removes `work`.
stopAll() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap stopAll EXIT

# Xvfb and openbox on $display at $size, then COURSE on them with the SDL
# audio driver AUDIO (default disk) writing into $work, or into
# MEASURE_SOUND_FILE when set (/dev/null: no file grows, as with a real
# device, whose buffer is written over and over). Sets course_pid.
# MEASURE_XVFB_ARGS are more options for Xvfb: `-extension MIT-SHM` takes
# the shared memory images away, so the window keeps a picture of its own.
#   startCourse COURSE [AUDIO]
startCourse() {
    # shellcheck disable=SC2086 # MEASURE_XVFB_ARGS are words of their own
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp ${MEASURE_XVFB_ARGS:-} >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
    DISPLAY=$display openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
    DISPLAY=$display SDL_AUDIODRIVER=${2:-disk} SDL_DISKAUDIOFILE="${MEASURE_SOUND_FILE:-$work/sound.raw}" "$1" 2>"$work/stderr" &
    course_pid=$!
    pids+=($course_pid)
}
