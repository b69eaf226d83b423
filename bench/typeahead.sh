#!/usr/bin/env bash
# 64 KB of keys pasted into the main screen, the last of them F1: the time
# from the last byte written to the last byte of the help screen it opens.
source "$(dirname "$0")/lib/common.sh"
bench_program
bench_pty typeahead
