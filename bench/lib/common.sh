#!/usr/bin/env bash
# Shared by bench/run and the row scripts (source it): where things are, the
# references installed on demand, and the row format.
#
#   BENCH_ROOT    the repository
#   LANTKIT_BIN   the built program (its text library beside it)
#   BENCH_TMP     a scratch folder of the sourcing script, removed on its exit
#   BENCH_SECONDS the idle window (20), BENCH_KEYS keys per figure (100),
#   BENCH_STARTS  start-ups per program (10)
set -euo pipefail

BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export BENCH_ROOT
export LANTKIT_BIN=${LANTKIT_BIN:-$BENCH_ROOT/build/lantkit}
export BENCH_SECONDS=${BENCH_SECONDS:-20}
export BENCH_KEYS=${BENCH_KEYS:-100}
export BENCH_STARTS=${BENCH_STARTS:-10}
export NCURSES_CLOCK=$BENCH_ROOT/build/bench/ncurses_clock
BENCH_TMP=$(mktemp -d)
export BENCH_TMP
trap 'rm -rf "$BENCH_TMP"' EXIT

# bench_need COMMAND PACKAGE: installs the Debian package when the command is
# missing (sudo when not root), so that a fresh machine runs every row.
bench_need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "Installing $2 for the benchmark" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$2" >&2 ||
    { "${sudo[@]}" apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
      "${sudo[@]}" apt-get install -y -qq "$2" >&2; }
}

# bench_row FIGURE OURS REFERENCE RATIO GOAL VERDICT: one row of the table.
bench_row() {
  printf '%s | %s | %s | %s | %s | %s\n' "$@"
}

# bench_not_built FIGURE REFERENCE GOAL: the row of a screen not on this branch.
bench_not_built() {
  bench_row "$1" "not built yet" "$2" "-" "$3" "-"
}

# bench_program: stops the row unless the program has been built.
bench_program() {
  [ -x "$LANTKIT_BIN" ] && [ -f "$(dirname "$LANTKIT_BIN")/Lantkit.dat" ] && return 0
  echo "no program at $LANTKIT_BIN (run bench/run, which builds it)" >&2
  exit 1
}

# bench_ncurses_clock: builds the reference clock when it is missing or older
# than its source.
bench_ncurses_clock() {
  local source=$BENCH_ROOT/bench/lib/ncurses_clock.cc
  if [ ! -x "$NCURSES_CLOCK" ] || [ "$source" -nt "$NCURSES_CLOCK" ]; then
    mkdir -p "$(dirname "$NCURSES_CLOCK")"
    # shellcheck disable=SC2046 # pkg-config prints several words on purpose
    g++ -std=c++20 -O2 -Wall -Wextra -o "$NCURSES_CLOCK" "$source" \
      $(pkg-config --cflags --libs ncursesw) >&2
  fi
}

# bench_pty MEASUREMENT ARGS...: the pseudo-terminal measurements.
bench_pty() {
  bench_need python3 python3
  python3 -B "$BENCH_ROOT/bench/lib/ptybench.py" "$@"
}
