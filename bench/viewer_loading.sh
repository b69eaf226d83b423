#!/usr/bin/env bash
# Viewer loading benchmark: the built-in viewer's pass over a whole file (the line
# index, through the DOS file layer, as build/lk_view_file --load runs it)
# against `wc -l` on the same file, side by side in one run. The file holds
# BENCH_LINES lines (default 16000) of
# BENCH_LINE_LENGTH bytes (default 4000), once with LF and once with CR LF
# line ends. Each side runs BENCH_RUNS times (default 21) as a process of its
# own from a warm page cache; the median wall time counts, and the ratio is
# loading pass / wc -l; the last line is the row of the benchmark table (see
# bench/run). Usage: bench/viewer_loading.sh [path/to/lk_view_file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver=${1:-$root/build/lk_view_file}
[ -x "$driver" ] || { echo "no viewer driver at $driver (build first)" >&2; exit 1; }
command -v wc >/dev/null || { echo "no wc on PATH" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$driver" "$work" "${BENCH_LINES:-16000}" "${BENCH_LINE_LENGTH:-4000}" \
  "${BENCH_RUNS:-21}" <<'PY'
import os, random, statistics, subprocess, sys, time

driver, work, lines, length, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])

def make(name, eol):
    rng = random.Random(1)
    alphabet = b"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:-"
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        for i in range(lines):
            body = bytes(rng.choice(alphabet) for _ in range(64)) * (length // 64 + 1)
            f.write(b"%06d " % i + body[: length - 7] + eol)
    with open(path, "rb") as f:  # warm the page cache
        while f.read(1 << 20):
            pass
    return path

def median_ms(argv, env, expect):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        out = subprocess.run(argv, env=env, check=True, capture_output=True).stdout
        times.append((time.perf_counter() - start) * 1000)
        if out.split()[0] != expect:
            sys.exit(f"{argv[0]} counted {out.split()[0].decode()} lines, not {expect.decode()}")
    return statistics.median(times)

env = dict(os.environ, LANTKIT_DRIVES="C=" + work)
print(f"viewer loading pass, {lines} lines of {length} bytes, median of {runs} runs each")
print(f"{'':22}{'wc -l ms':>10}{'loading ms':>12}{'MiB/s':>9}{'ratio':>8}")
# What starting each process costs, on an empty file.
empty = os.path.join(work, "EMPTY.TXT")
open(empty, "wb").close()
wc = median_ms(["wc", "-l", empty], env, b"0")
load = median_ms([driver, "--load", "C:\\EMPTY.TXT"], env, b"0")
print(f"{'start-up (empty file)':22}{wc:>10.1f}{load:>12.1f}{'':>9}{load / wc:>8.2f}")
start_wc, start_load = wc, load
expect = str(lines).encode()
measured = {}
for name, eol in (("LF", b"\n"), ("CR LF", b"\r\n")):
    path = make(name.replace(" ", "") + ".TXT", eol)
    size = os.path.getsize(path)
    wc = median_ms(["wc", "-l", path], env, expect)
    dos = "C:\\" + os.path.basename(path)
    load = median_ms([driver, "--load", dos], env, expect)
    rate = size / (1 << 20) / (load / 1000)
    measured[name] = (wc, load)
    print(f"{name + f' ({size / (1 << 20):.1f} MiB)':22}{wc:>10.1f}{load:>12.1f}{rate:>9.0f}{load / wc:>8.2f}")
# The row of the benchmark table (bench/run): the worse of the two line ends.
ratio = max(load / wc for wc, load in measured.values())
verdict = "met" if ratio <= 1.5 else (
    f"NOT MET: starting the process alone takes {start_load:.1f} ms against {start_wc:.1f} ms")
print(f"viewer loading pass, {lines} lines of {length} bytes (median ms, CR LF / LF) | "
      f"{measured['CR LF'][1]:.1f} / {measured['LF'][1]:.1f} | "
      f"wc -l {measured['CR LF'][0]:.1f} / {measured['LF'][0]:.1f} | {ratio:.2f} | <= 1.5x | {verdict}")
PY
