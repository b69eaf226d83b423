#!/usr/bin/env bash
# Name-list benchmark: the program's file maintenance lists one folder of
# 30,000 and of 300,000 files (BENCH_SIZES), once with mixed-case names
# (half in small letters, shuffled) and once all in capitals, in a
# pseudo-terminal of 80 x 25, against `ls -1 | sort -f` (the same list
# sorted without case) and a floor of one look per name,
# `find -L DIR -maxdepth 1 -type f` (the search keeps regular files only,
# after links). It times the list box opening on the folder's pattern (count,
# collect, sort, first paint) from the Enter that asks for it, End (to the
# last name) and Home; medians of BENCH_ROUNDS (default 3) runs. It reads the
# program's peak memory (VmHWM) at the largest size, and the growth exponent
# from the smallest size to the largest. With LANTKIT_BEFORE naming another
# build of the program, that one is measured in the same run and shown
# beside ours. The lines with five "|" are rows of the benchmark table.
# Usage: bench/name_list.sh [path/to/lantkit]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/lantkit}
[ -x "$binary" ] || { echo "no program at $binary (build first)" >&2; exit 1; }
library=$(dirname "$binary")/Lantkit.dat
[ -f "$library" ] || { echo "no text library at $library (build first)" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/LK" "$home/NAMES"
cp "$library" "$home/LK/Lantkit.dat"

python3 - "$binary" "$home" "${BENCH_SIZES:-30000 300000}" "${BENCH_ROUNDS:-3}" "${LANTKIT_BEFORE:-}" <<'PY'
import fcntl, math, os, pty, re, select, shutil, signal, statistics, struct, subprocess, sys, termios, time

binary, home, sizes, rounds, before = sys.argv[1], sys.argv[2], [int(x) for x in sys.argv[3].split()], int(sys.argv[4]), sys.argv[5]
options = bytearray(285)
options[0:5] = b"v1.0 "
options[23:25] = struct.pack("<h", 30)
options[25:27] = struct.pack("<h", 7000)
with open(os.path.join(home, "LK", "Lantkit.opt"), "wb") as f:
    f.write(options)
folder = os.path.join(home, "NAMES")

def make_folder(files, mixed):
    shutil.rmtree(folder)
    os.mkdir(folder)
    # Shuffled against the sorted order; mixed: half of them in small letters.
    for k in range(files):
        j = (k * 7919) % files
        name = f"n{j:06d}.txt" if mixed and j % 2 == 0 else f"N{j:06d}.TXT"
        os.close(os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT, 0o644))

csi = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b[=>]")

class Session:
    def __init__(self, program):
        env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "LANTKIT_DRIVES": "C=" + home, "LANTKIT": "C:\\LK"}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(program, [program], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""

    # Reads until the text (escape sequences taken out) has arrived since the
    # last mark; returns the time it arrived.
    def wait_for(self, text, deadline=300):
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            if text.encode() in csi.sub(b"", self.seen):
                return time.perf_counter()
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if ready:
                self.seen += os.read(self.fd, 1 << 20)
        sys.exit(f"lantkit never showed {text!r}")

    def send(self, data):
        self.seen = b""
        os.write(self.fd, data)
        return time.perf_counter()

    def peak_kib(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)

def lantkit_round(program, files):
    first, last = "000000", f"{files - 1:06d}"
    s = Session(program)
    s.wait_for("[ESC] Exit")
    s.send(b"f")
    s.wait_for("Enter a file specification:")
    for _ in range(3):
        s.send(b"\x1b[3~")  # Del: the field's "*.*" goes
    s.send(b"C:\\NAMES\\*.*")
    time.sleep(0.2)  # let the typing settle; only the Enter below is timed
    t0 = s.send(b"\r")
    opened = s.wait_for("File List") - t0
    s.wait_for(first)
    time.sleep(0.2)
    t1 = s.send(b"\x1b[F")  # End
    to_end = s.wait_for(last) - t1
    time.sleep(0.2)
    t2 = s.send(b"\x1b[H")  # Home
    to_home = s.wait_for(first) - t2
    peak = s.peak_kib()
    s.close()
    return opened, to_end, to_home, peak

def timed(cmd, shell=False):
    start = time.perf_counter()
    subprocess.run(cmd, shell=shell, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def median_round(program, files):
    results = [lantkit_round(program, files) for _ in range(rounds)]
    return [statistics.median(r[i] for r in results) for i in range(3)] + [max(r[3] for r in results)]

programs = [("lantkit", binary)] + ([("before", before)] if before else [])
opened = {}
for mixed in (True, False):
    kind = "mixed case" if mixed else "upper case"
    for files in sizes:
        make_folder(files, mixed)
        sort_f = statistics.median(timed(f"ls -1 '{folder}' | sort -f", shell=True) for _ in range(rounds))
        floor = statistics.median(timed(["find", "-L", folder, "-maxdepth", "1", "-type", "f"]) for _ in range(rounds))
        print(f"{files} names, {kind}, median of {rounds}")
        print(f"  {'ls -1 | sort -f':34}{sort_f * 1000:10.1f} ms")
        print(f"  {'find -L -maxdepth 1 -type f':34}{floor * 1000:10.1f} ms")
        for label, program in programs:
            o, e, h, peak = median_round(program, files)
            opened[(label, mixed, files)] = o
            print(f"  {label + ': list box open':34}{o * 1000:10.1f} ms   ({o / sort_f:.2f}x sort -f, {o / floor:.2f}x find -L)")
            print(f"  {label + ': End / Home':34}{e * 1000:10.1f} / {h * 1000:.1f} ms   peak {peak / 1024:.1f} MB")
            if label != "lantkit":
                continue
            verdict = "met" if o <= 1.5 * sort_f else (
                f"NOT MET: {o / floor:.2f}x the one-look-per-name floor (find -L {floor * 1000:.1f} ms)")
            print(f"file list, {files} names, {kind} (median ms) | {o * 1000:.1f} | "
                  f"ls -1 into sort -f {sort_f * 1000:.1f}; find -L {floor * 1000:.1f} | {o / sort_f:.2f} | "
                  f"<= 1.5x sort -f | {verdict}")
            if files == max(sizes):
                goal = 40
                print(f"file list, peak memory at {files} names, {kind} (MB) | {peak / 1024:.1f} | - | - | "
                      f"< {goal} MB | {'met' if peak / 1024 < goal else 'NOT MET'}")
    if len(sizes) > 1:
        lo, hi = min(sizes), max(sizes)
        for label, _ in programs:
            k = math.log(opened[(label, mixed, hi)] / opened[(label, mixed, lo)]) / math.log(hi / lo)
            print(f"  {label}: growth exponent {lo} to {hi}, {kind}: {k:.2f}")
            if label == "lantkit":
                print(f"file list, growth exponent {lo} to {hi}, {kind} | {k:.2f} | 1.00 is linear | - | "
                      f"<= 1.05 | {'met' if k <= 1.05 else 'NOT MET'}")
PY
