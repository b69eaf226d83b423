#!/usr/bin/env bash
# The viewer on files of real size: the first page of a BENCH_BIG_GIB GiB log
# (default 1) against less, End on it against less +G, each the median of
# five runs from spawn in an 80 x 25 pseudo-terminal on a warm page cache;
# then the viewer's peak memory on a BENCH_HUGE_GIB GiB file (default 10,
# sparse: text at both ends) once End and the line count are done, against
# less +G.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_need less less
bench_pty viewer_big "${BENCH_BIG_GIB:-1}"
