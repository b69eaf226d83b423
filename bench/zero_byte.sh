#!/usr/bin/env bash
# Zero-byte benchmark: empties 10,000 and 100,000 files (BENCH_SIZES) of
# 4 KiB each with the program's command-line utility in plain mode (output
# into a file, as from cron) and, on the same files filled again, with
# `truncate -s 0` through `xargs`, on tmpfs (/dev/shm) and on the disk (the
# folder of mktemp), and prints the times and their ratio. Each side runs
# BENCH_ROUNDS times (default 3); the median counts. A run that matches
# nothing is timed as well: it is the program's start-up alone. With
# LANTKIT_BEFORE naming another build of the program, that one is measured in
# the same run and shown beside ours. The lines with five "|" are rows of the
# benchmark table (see bench/run).
# Usage: bench/zero_byte.sh [path/to/lantkit]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/lantkit}
[ -x "$binary" ] || { echo "no program at $binary (build first)" >&2; exit 1; }
library=$(dirname "$binary")/Lantkit.dat
[ -f "$library" ] || { echo "no text library at $library (build first)" >&2; exit 1; }
command -v truncate >/dev/null || { echo "no truncate on PATH" >&2; exit 1; }
places=()
[ -d /dev/shm ] && [ -w /dev/shm ] && places+=("$(mktemp -d /dev/shm/lk-zero.XXXXXX)")
places+=("$(mktemp -d)")
trap 'rm -rf "${places[@]}"' EXIT

python3 - "$binary" "$library" "${BENCH_SIZES:-10000 100000}" "${BENCH_ROUNDS:-3}" \
  "${LANTKIT_BEFORE:-}" "${places[@]}" <<'PY'
import os, shutil, statistics, struct, subprocess, sys, time

binary, library, sizes, rounds, before = sys.argv[1], sys.argv[2], [int(x) for x in sys.argv[3].split()], int(sys.argv[4]), sys.argv[5]
places = sys.argv[6:]
programs = [("lantkit", binary)] + ([("before", before)] if before else [])
block = b"x" * 4096

def kind_of(home):
    return "tmpfs" if home.startswith("/dev/shm/") else "disk"

for home in places:
    os.makedirs(os.path.join(home, "LK"), exist_ok=True)
    shutil.copy(library, os.path.join(home, "LK", "Lantkit.dat"))
    options = bytearray(285)
    options[0:5] = b"v1.0 "
    options[23:25] = struct.pack("<h", 5)
    options[25:27] = struct.pack("<h", 7000)
    with open(os.path.join(home, "LK", "Lantkit.opt"), "wb") as f:
        f.write(options)
    logs = os.path.join(home, "LOGS")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
           "LANTKIT_DRIVES": "C=" + home, "LANTKIT": "C:\\LK"}
    for files in sizes:
        shutil.rmtree(logs, ignore_errors=True)
        os.mkdir(logs)
        names = [os.path.join(logs, f"N{k:06d}.LOG") for k in range(files)]
        listing = "\0".join(names).encode()

        def fill():
            for name in names:
                fd = os.open(name, os.O_WRONLY | os.O_CREAT, 0o644)
                os.write(fd, block)
                os.close(fd)

        def lantkit(program, spec, expect):
            with open(os.path.join(home, "out.txt"), "wb") as out:
                start = time.perf_counter()
                rc = subprocess.run([program, "/ZeroByte;" + spec], env=env, cwd=home,
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT).returncode
                took = time.perf_counter() - start
            if rc != expect:
                sys.exit(f"{program} ended with {rc}, not {expect}")
            return took

        def truncate():
            start = time.perf_counter()
            subprocess.run(["xargs", "-0", "truncate", "-s", "0"], input=listing, check=True)
            return time.perf_counter() - start

        def emptied():
            return all(os.path.getsize(n) == 0 for n in names)

        theirs, ours = [], {label: [] for label, _ in programs}
        startup = []
        for _ in range(rounds):
            for label, program in programs:
                fill()
                ours[label].append(lantkit(program, "C:\\LOGS\\*.LOG", 0))
                assert emptied()
            fill()
            theirs.append(truncate())
            assert emptied()
            startup.append(lantkit(binary, "C:\\LOGS\\*.ARC", 5))
        b, s = statistics.median(theirs), statistics.median(startup)
        where = kind_of(home)
        print(f"zero-byte on {files} files of 4 KiB, {where}, plain mode, median of {rounds}")
        print(f"  {'truncate -s 0 (xargs)':30}{b * 1000:10.1f} ms")
        print(f"  {'lantkit start-up, no match':30}{s * 1000:10.1f} ms")
        for label, _ in programs:
            a = statistics.median(ours[label])
            print(f"  {label + ' /ZeroByte':30}{a * 1000:10.1f} ms   ({a / b:.2f}x truncate, "
                  f"{(a - s) / files * 1e6:.1f} us a file after start-up)")
        a = statistics.median(ours["lantkit"])
        verdict = "met" if a <= 1.5 * b else (
            f"NOT MET: start-up {s * 1000:.1f} ms, then {(a - s) / files * 1e6:.1f} us a file")
        print(f"zero-byte utility, {files} files, {where}, plain mode (median ms) | {a * 1000:.1f} | "
              f"truncate -s 0 through xargs {b * 1000:.1f} | {a / b:.2f} | <= 1.5x | {verdict}")
PY
