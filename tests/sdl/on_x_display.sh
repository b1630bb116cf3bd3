#!/usr/bin/env bash
# Runs a test program on a virtual X screen, with COURSE_ON_X_DISPLAY set so
# that its X-only tests run.
#   on_x_display.sh TESTS
# Exits 77 (skipped) where no virtual screen can be had.
set -u

. "$(dirname "$0")/virtual_screen.sh"
on_virtual_screen "-screen 0 1280x800x24" "$0" "$@"
COURSE_ON_X_DISPLAY=1 "$1"
