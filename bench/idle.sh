#!/usr/bin/env bash
# Idle main screen, 80 x 25, for BENCH_SECONDS after two seconds of start:
# CPU time (from /proc/PID/schedstat), context switches (the wake-ups) and
# bytes sent to the terminal of the program with the seconds clock, of the
# program with the clock off, and of the ncurses clock, all three in the same
# window.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_ncurses_clock
bench_pty idle "$BENCH_SECONDS"
