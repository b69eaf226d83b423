#!/usr/bin/env bash
# The running saver (started from the hot corner) for BENCH_SECONDS: the bytes
# it sends to an 80 x 25 terminal per step of 15 ticks.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_pty saver_step "$BENCH_SECONDS"
