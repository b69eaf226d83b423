#!/usr/bin/env bash
# Start-up: from the spawn to the last byte of the first screen (nothing more
# for 200 ms), the clock off; BENCH_STARTS runs of each program, interleaved
# with the ncurses clock and less on a 16,000-line file.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_need less less
bench_ncurses_clock
bench_pty startup "$BENCH_STARTS"
