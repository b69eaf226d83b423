#!/usr/bin/env bash
# Zero-byte benchmark: empties 10,000 files (BENCH_FILES) of 4 KiB each with
# the program's command-line utility in plain mode (output into a file, as
# from cron) and, on the same files filled again, with `truncate -s 0`, and
# prints both times and their ratio. Each side runs BENCH_ROUNDS times (default
# 5); the median counts. A run of the utility that matches nothing is timed as
# well: it is the program's start-up alone, which the 10,000 files share. The
# last line is the row of the benchmark table (see bench/run).
# Usage: bench/zero_byte.sh [path/to/lantkit]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/lantkit}
[ -x "$binary" ] || { echo "no program at $binary (build first)" >&2; exit 1; }
library=$(dirname "$binary")/Lantkit.dat
[ -f "$library" ] || { echo "no text library at $library (build first)" >&2; exit 1; }
command -v truncate >/dev/null || { echo "no truncate on PATH" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/LK" "$home/LOGS"
cp "$library" "$home/LK/Lantkit.dat"

python3 - "$binary" "$home" "${BENCH_FILES:-10000}" "${BENCH_ROUNDS:-5}" <<'PY'
import os, statistics, struct, subprocess, sys, time

binary, home, files, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
options = bytearray(285)
options[0:5] = b"v1.0 "
options[23:25] = struct.pack("<h", 5)
options[25:27] = struct.pack("<h", 7000)
with open(os.path.join(home, "LK", "Lantkit.opt"), "wb") as f:
    f.write(options)
logs = os.path.join(home, "LOGS")
names = [os.path.join(logs, f"N{k:06d}.LOG") for k in range(files)]
block = b"x" * 4096

def fill():
    for name in names:
        with open(name, "wb") as f:
            f.write(block)

def emptied():
    return all(os.path.getsize(n) == 0 for n in names)

env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
       "LANTKIT_DRIVES": "C=" + home, "LANTKIT": "C:\\LK"}

def lantkit(spec, expect):
    with open(os.path.join(home, "out.txt"), "wb") as out:
        start = time.perf_counter()
        rc = subprocess.run([binary, "/ZeroByte;" + spec], env=env, cwd=home,
                            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT).returncode
        took = time.perf_counter() - start
    if rc != expect:
        sys.exit(f"lantkit ended with {rc}, not {expect}")
    return took

def truncate():
    start = time.perf_counter()
    subprocess.run(["truncate", "-s", "0", *names], check=True)
    return time.perf_counter() - start

ours, theirs, startup = [], [], []
for _ in range(rounds):
    fill()
    ours.append(lantkit("C:\\LOGS\\*.LOG", 0))
    assert emptied()
    fill()
    theirs.append(truncate())
    assert emptied()
    startup.append(lantkit("C:\\LOGS\\*.ARC", 5))

a, b, s = (statistics.median(x) for x in (ours, theirs, startup))
lines = sum(1 for _ in open(os.path.join(home, "out.txt"), "rb"))
print(f"zero-byte on {files} files of 4 KiB, plain mode, median of {rounds}")
print(f"{'lantkit /ZeroByte':28}{a * 1000:10.1f} ms")
print(f"{'truncate -s 0':28}{b * 1000:10.1f} ms")
print(f"{'ratio lantkit / truncate':28}{a / b:10.2f}")
print(f"{'lantkit start-up, no match':28}{s * 1000:10.1f} ms")
print(f"{'per file, start-up taken off':28}{(a - s) / files * 1e6:10.1f} us")
# The row of the benchmark table (bench/run).
verdict = "met" if a <= 1.5 * b else (
    f"NOT MET: start-up {s * 1000:.1f} ms, then {(a - s) / files * 1e6:.1f} us a file")
print(f"zero-byte utility, {files} files, plain mode (median ms) | {a * 1000:.1f} | "
      f"truncate -s 0 {b * 1000:.1f} | {a / b:.2f} | <= 1.5x | {verdict}")
PY
