#!/usr/bin/env bash
# Peak resident memory (VmHWM): the program after opening every screen there
# is, against mc moving about a panel; the built-in viewer paging through a
# 16,000-line file of long lines, against less on the same file.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_need less less
bench_need mc mc
bench_pty memory
