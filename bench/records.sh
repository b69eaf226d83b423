#!/usr/bin/env bash
# Records between instances: 1,000,000 reads (BENCH_READS) of node 48, the
# record across a 4 KB page, while two writers of ours write it, and two
# instances each changing a setting of their own 20,000 times (BENCH_UPDATES)
# on one options file, on tmpfs (/dev/shm) and on the disk (the folder of
# mktemp). Beside each figure, the same run read once without a lock, or
# saved from the copy read before the answer, shows that the race was met
# (build/lk_bench_records, from bench/records.cc). The lines with five "|"
# are rows of the benchmark table (see bench/run).
# Usage: bench/records.sh [path/to/lk_bench_records]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/lk_bench_records}
[ -x "$binary" ] || { echo "no benchmark at $binary (build first)" >&2; exit 1; }
places=()
[ -d /dev/shm ] && [ -w /dev/shm ] && places+=("$(mktemp -d /dev/shm/lk-records.XXXXXX)")
places+=("$(mktemp -d)")
trap 'rm -rf "${places[@]}"' EXIT
"$binary" --reads "${BENCH_READS:-1000000}" --updates "${BENCH_UPDATES:-20000}" "${places[@]}"
