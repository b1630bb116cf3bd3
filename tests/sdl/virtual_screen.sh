# Sourced by the tests that run the real course on a virtual screen:
#   on_virtual_screen SCREEN "$0" "$@"   re-runs the calling script under
#                                        xvfb-run with that screen, or skips
#   work, finish, fail                   a work folder removed at the end,
#                                        and a failure that shows the course's
#                                        stderr ($work/stderr)
# A test that cannot have a virtual screen exits 77 (skipped).

skip() {
    echo "skipped: $*"
    exit 77
}

on_virtual_screen() {
    local screen=$1
    shift
    [ -n "${COURSE_ON_VIRTUAL_SCREEN:-}" ] && return 0
    command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    xvfb-run -a -s "$screen" true >/dev/null 2>&1 || skip "Xvfb cannot start here"
    COURSE_ON_VIRTUAL_SCREEN=1 exec xvfb-run -a -s "$screen" "$@"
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
