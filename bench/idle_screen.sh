#!/usr/bin/env bash
# Idle-screen benchmark: runs build/lantkit in a pseudo-terminal of 80 x 25 for
# BENCH_SECONDS (default 20) without touching it, and reports the CPU time it
# used (utime + stime from /proc) and the bytes per second it sent, after the
# first second (the first full paint). It runs twice: as built, and with
# LANTKIT_FULL_REPAINT=1, the naive reference that repaints every cell on every
# present. The program shows its main screen on a home of its own made in a
# temporary folder (the built text library, options with the clock showing
# seconds and the saver far away). Usage: bench/idle_screen.sh [path/to/lantkit]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/lantkit}
seconds=${BENCH_SECONDS:-20}
[ -x "$binary" ] || { echo "no program at $binary (build first)" >&2; exit 1; }

library=$(dirname "$binary")/Lantkit.dat
[ -f "$library" ] || { echo "no text library at $library (build first)" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/LK"
cp "$library" "$home/LK/Lantkit.dat"

python3 - "$binary" "$seconds" "$home" <<'PY'
import os, pty, select, signal, struct, sys, time, fcntl, termios

binary, seconds, home = sys.argv[1], float(sys.argv[2]), sys.argv[3]

# A valid options record: the version tag, 30 saver minutes, a silent tone,
# and the clock on with seconds, so that one cell group changes every second.
options = bytearray(285)
options[0:5] = b"v1.0 "
options[23:25] = struct.pack("<h", 30)
options[25:27] = struct.pack("<h", 7000)
options[284] = 0x80 | 0x20
with open(os.path.join(home, "LK", "Lantkit.opt"), "wb") as f:
    f.write(options)
warm_up = 1.0
tick = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime

def run(extra_env):
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
           "LANTKIT_DRIVES": "C=" + home, "LANTKIT": "C:\\LK"}
    env.update(extra_env)
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    first_bytes = steady_bytes = 0
    cpu_at_warm_up = None
    while True:
        now = time.monotonic()
        if cpu_at_warm_up is None and now - start >= warm_up:
            cpu_at_warm_up, warm_at = cpu_seconds(pid), now
        if now - start >= seconds:
            break
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                break
            if cpu_at_warm_up is None:
                first_bytes += len(data)
            else:
                steady_bytes += len(data)
    end = time.monotonic()
    cpu = cpu_seconds(pid) - cpu_at_warm_up
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    span = end - warm_at
    return first_bytes, steady_bytes / span, 100.0 * cpu / span, span

print(f"idle screen, 80 x 25, {seconds:.0f} s, measured after the first {warm_up:.0f} s")
print(f"{'':24}{'first paint':>14}{'bytes/s':>12}{'CPU % of a core':>18}")
for name, extra in (("changed cells only", {}), ("full repaint (naive)", {"LANTKIT_FULL_REPAINT": "1"})):
    first, rate, cpu, span = run(extra)
    print(f"{name:24}{first:>12} B{rate:>12.1f}{cpu:>18.3f}")
PY
