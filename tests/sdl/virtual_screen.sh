# Sourced by the tests that run the real course on a virtual screen:
#   on_virtual_screen SCREEN "$0" "$@"   re-runs the calling script on a
#                                        new X server with that screen, or
#                                        skips
#   work, finish, fail                   a work folder removed at the end,
#                                        and a failure that shows the course's
#                                        stderr ($work/stderr)
#   awaitShot [N], shoot NAME            the course's screenshot hook
#                                        ($work/shot.png) of the course $pid
# A test that cannot have a virtual screen exits 77 (skipped).

skip() {
    echo "skipped: $*"
    exit 77
}

on_virtual_screen() {
    local screen=$1
    shift
    [ -n "${COURSE_ON_VIRTUAL_SCREEN:-}" ] && return 0
    command -v Xvfb >/dev/null || skip "Xvfb is not installed"
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    COURSE_ON_VIRTUAL_SCREEN=1 on_new_screen "$screen" "$@"
    local status=$?
    [ "$status" -eq 125 ] && skip "Xvfb cannot start here"
    exit "$status"
}

# Runs a command with DISPLAY on an X server of its own, which is gone when
# the command ends; 125 when no server starts. Xvfb picks a free display
# itself (-displayfd) and says which once it takes clients: tests started
# side by side never share one, as two `xvfb-run -a` could, where the first
# to end takes the other's screen away in the middle of its run. The server
# never resets (-noreset): by default it starts over each time its last
# client leaves, and a test that closes its display and opens it again at
# once would find no server there for that moment.
on_new_screen() {
    local screen=$1
    shift
    local number_file
    number_file=$(mktemp)
    # shellcheck disable=SC2086 # the screen's options are words of their own
    Xvfb -displayfd 3 $screen -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    local server=$!
    local number=
    for _ in $(seq 200); do
        [ "$(wc -l <"$number_file")" -ge 1 ] && number=$(head -n 1 "$number_file") && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$number_file"
    if [ -z "$number" ]; then
        kill "$server" 2>/dev/null
        return 125
    fi
    DISPLAY=":$number" "$@"
    local status=$?
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    return "$status"
}

work=
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}

# Called once on the virtual screen, before the course starts.
make_work() {
    work=$(mktemp -d)
    trap finish EXIT
}

fail() {
    echo "FAILED: $*"
    # COURSE_E2E_KEEP=DIR keeps the screenshots of a failed run.
    [ -n "${COURSE_E2E_KEEP:-}" ] && mkdir -p "$COURSE_E2E_KEEP" && cp "$work"/*.png "$COURSE_E2E_KEEP"/ 2>/dev/null
    echo "--- course's stderr:"
    cat "$work/stderr"
    exit 1
}

# Waits up to N × 50 ms (default 200) for the course's screenshot.
awaitShot() {
    for _ in $(seq "${1:-200}"); do
        [ -f "$work/shot.png" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# A screenshot of the frame on show, by signal, kept as $work/NAME.
shoot() {
    rm -f "$work/shot.png"
    kill -USR1 "$pid"
    awaitShot || fail "no screenshot for $1"
    cp "$work/shot.png" "$work/$1"
}
