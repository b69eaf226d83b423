#!/usr/bin/env bash
# Name-list benchmark: 30,000 files (BENCH_FILES) in one folder, listed by the
# program's file maintenance in a pseudo-terminal of 80 x 25, against `ls -1`,
# `ls -1 | sort -f` (the same list sorted without case) and `ls -1lL` (which
# looks at every inode, as the search does) on the same folder.
# For the program it times, from the key that asks for it to the moment the
# terminal has it: the list box opening on the folder's pattern (count,
# collect, sort, first paint), End (to the last name) and Home (back to the
# first). Each is the median of BENCH_ROUNDS (default 5) runs. The last line
# is the row of the benchmark table (see bench/run).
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

python3 - "$binary" "$home" "${BENCH_FILES:-30000}" "${BENCH_ROUNDS:-5}" <<'PY'
import fcntl, os, pty, re, select, signal, statistics, struct, subprocess, sys, termios, time

binary, home, files, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
options = bytearray(285)
options[0:5] = b"v1.0 "
options[23:25] = struct.pack("<h", 30)
options[25:27] = struct.pack("<h", 7000)
with open(os.path.join(home, "LK", "Lantkit.opt"), "wb") as f:
    f.write(options)
folder = os.path.join(home, "NAMES")
# Shuffled against the sorted order, half of them in small letters.
for k in range(files):
    j = (k * 7919) % files
    name = f"N{j:06d}.TXT" if j % 2 else f"n{j:06d}.txt"
    open(os.path.join(folder, name), "wb").close()
first, last = "000000", f"{files - 1:06d}"

csi = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b[=>]")

class Session:
    def __init__(self):
        env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "LANTKIT_DRIVES": "C=" + home, "LANTKIT": "C:\\LK"}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(binary, [binary], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""

    # Reads until the text (escape sequences taken out) has arrived since the
    # last mark; returns the time it arrived.
    def wait_for(self, text, deadline=60):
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

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)

def lantkit_round():
    s = Session()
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
    s.close()
    return opened, to_end, to_home

def timed(cmd, shell=False):
    start = time.perf_counter()
    subprocess.run(cmd, shell=shell, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

results = [lantkit_round() for _ in range(rounds)]
opened, to_end, to_home = (statistics.median(r[i] for r in results) for i in range(3))
ls = statistics.median(timed(["ls", "-1", folder]) for _ in range(rounds))
ls_sorted = statistics.median(timed(f"ls -1 '{folder}' | sort -f", shell=True) for _ in range(rounds))
# The search keeps regular files only, following links, so it looks at every
# name's inode, which ls -1 does not; ls -1lL does as well.
ls_stat = statistics.median(timed(["ls", "-1", "-l", "-L", folder]) for _ in range(rounds))
print(f"{files} names in one folder, median of {rounds}")
print(f"{'lantkit: list box open':34}{opened * 1000:10.1f} ms")
print(f"{'ls -1':34}{ls * 1000:10.1f} ms")
print(f"{'ls -1 | sort -f':34}{ls_sorted * 1000:10.1f} ms")
print(f"{'ls -1lL (every inode looked at)':34}{ls_stat * 1000:10.1f} ms")
print(f"{'ratio open / ls -1':34}{opened / ls:10.2f}")
print(f"{'ratio open / ls -1 | sort -f':34}{opened / ls_sorted:10.2f}")
print(f"{'lantkit: End, to the last name':34}{to_end * 1000:10.1f} ms")
print(f"{'lantkit: Home, to the first name':34}{to_home * 1000:10.1f} ms")
# The row of the benchmark table (bench/run).
# (No "|" inside a field: it separates them.)
verdict = "met" if opened <= 2 * ls else (
    f"NOT MET: the search looks at every name's inode to keep regular files, which ls -1 "
    f"does not; ls -1lL, which does, takes {ls_stat * 1000:.1f} ms (ours is {opened / ls_stat:.2f}x that)")
print(f"file list: count, collect and sort {files} names (median ms) | {opened * 1000:.1f} | "
      f"ls -1 {ls * 1000:.1f}; ls -1 into sort -f {ls_sorted * 1000:.1f} | {opened / ls:.2f} | "
      f"<= 2x ls | {verdict}")
PY
