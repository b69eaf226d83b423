#!/usr/bin/env bash
# Key to screen: BENCH_KEYS keys, each from its write to the pseudo-terminal
# to the last byte of the output it caused (the wait for more output is not
# counted); median and 95th percentile. References in the same run: less
# paging (PgDn) through a 16,000-line file and mc moving down a panel of 300
# files. A screen that does not answer its key is not on this branch yet.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_need less less
bench_need mc mc
bench_pty keys "$BENCH_KEYS"
