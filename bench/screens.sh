#!/usr/bin/env bash
# Every waiting screen (a pull-down, the value prompt, the tone list, the file
# list, the viewer, the help, the saver) idle in its own 80 x 25 terminal, with
# the seconds clock and with the clock off, beside the ncurses clock, all in
# one window of BENCH_SECONDS: wake-ups, CPU and bytes to the terminal.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_ncurses_clock
bench_pty screens "$BENCH_SECONDS"
