#!/usr/bin/env bash
# Link-race benchmark: the racer of tests/reliability/link_race_test.cc run
# long. A thread exchanges a folder of the drive and a file in it with links
# out of the drive, as fast as it can, while the zero-byte run, the delete,
# the viewer's open and a save each run BENCH_RACE_ROUNDS times (default
# 25,000, so 100,000 in all) on those names; after every round the files
# outside are looked at. The figure is the number of rounds after which
# anything outside had changed; the goal is none in at least 100,000 swap
# attempts (every round sees many). The last line is the row
# of the benchmark table (see bench/run).
# Usage: bench/link_race.sh [path/to/lk_tests]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=${1:-$root/build/lk_tests}
if [ ! -x "$tests" ]; then
  cmake --build "$root/build" --target lk_tests >&2
fi
rounds=${BENCH_RACE_ROUNDS:-25000}
out=$(LK_RACE_ROUNDS=$rounds "$tests" --gtest_filter='LinkRaceTest.*' 2>&1) || true
echo "$out" | grep -E '^\[ *(OK|FAILED) *\]|^link race:' >&2
total=$(echo "$out" | awk '/^link race:/ {n += $3} END {print n + 0}')
touched=$(echo "$out" | awk '/^link race:/ {t += $5} END {print t + 0}')
swaps=$(echo "$out" | awk '/^link race:/ {s += $11} END {print s + 0}')
runs=$(echo "$out" | grep -c '^link race:' || true)
verdict=met
[ "$runs" -eq 4 ] || verdict="NOT MET: only $runs of the 4 operations ran"
[ "$touched" -eq 0 ] || verdict="NOT MET: $touched rounds touched a file outside"
[ "$swaps" -ge 100000 ] || verdict="NOT MET: only $swaps swap attempts"
echo "races: rounds with a file outside touched, $total rounds over 4 operations, $swaps swaps | $touched | none | - | 0 in >= 100,000 swaps | $verdict"
