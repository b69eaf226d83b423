#!/usr/bin/env python3
"""Pseudo-terminal measurements for the benchmark rows.

Each subcommand runs Lanternkit and its references in 80 x 25 pseudo-terminals
in the same run, side by side or interleaved, and prints table rows
"figure | ours | reference | ratio | goal | verdict" on stdout:

  idle SECONDS         idle CPU, wake-ups and bytes on the main screen
  keys COUNT           key to the end of its output, median and p95
  startup COUNT        spawn to a settled screen, median
  memory               peak resident memory after every screen
  screens SECONDS      idle CPU, wake-ups and bytes on every waiting screen
  saver_step SECONDS   bytes the running saver sends per step
  typeahead            64 KB of pasted keys to the screen the last one opens
  viewer_big GIB       the viewer's first page and End on a file of GIB GiB,
                       against less and less +G; its memory on a larger one

Environment: LANTKIT_BIN (the program), NCURSES_CLOCK (the reference clock),
BENCH_TMP (a scratch folder).
"""
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import sys
import termios
import time

BIN = os.path.abspath(os.environ.get("LANTKIT_BIN", "build/lantkit"))
CLOCK = os.path.abspath(os.environ.get("NCURSES_CLOCK", "build/bench/ncurses_clock"))
TMP = os.environ.get("BENCH_TMP", "/tmp")
TERM_ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
DOWN_CURSOR, DOWN_KEYPAD = b"\x1b[B", b"\x1bOB"
PGDN = b"\x1b[6~"
END = b"\x1b[F"
HOME = b"\x1b[H"
ESC = b"\x1b"
ALT_U = b"\x1bu"
F1, F2, F3, F5, F10 = b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1b[15~", b"\x1b[21~"
# The ways to the screens of the settings and of file maintenance: "n" opens
# the tone list at the stored tone (7000, a few entries from its end, where
# the Downs of a figure would soon change nothing), Home takes it to the top;
# "f" the entry window, Enter lists "*.*"; in the list LONG.TXT
# sorts after the FILEnnnn names, so End goes to it, Enter asks what to do
# and "View" is the second button.
TONE_LIST = [b"n", HOME]
FILE_LIST = [b"f", b"\r"]
VIEWER = FILE_LIST + [END, b"\r", b"\t", b"\r"]


# ---------------------------------------------------------------- sessions

class Session:
    """One program in its own pseudo-terminal; output is drained as it comes."""

    def __init__(self, argv, env, cwd=None, rows=25, cols=80):
        master, slave = os.openpty()
        # The size is set before the child starts, so its first look sees it.
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        tty = os.ttyname(slave)
        # posix_spawn, not fork: forking this interpreter would cost more
        # than some of the start-ups measured. In its own session, the first
        # terminal the child opens becomes its controlling terminal.
        program = argv[0] if "/" in argv[0] else shutil.which(argv[0])
        if cwd:
            program = os.path.abspath(program)
        actions = [(os.POSIX_SPAWN_OPEN, 0, tty, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
                   (os.POSIX_SPAWN_CLOSE, master), (os.POSIX_SPAWN_CLOSE, slave)]
        here = os.getcwd()
        if cwd:
            os.chdir(cwd)  # posix_spawn has no working folder of its own here
        try:
            self.started = time.monotonic()
            pid = os.posix_spawn(program, argv, env, file_actions=actions, setsid=True)
        finally:
            os.chdir(here)
        os.close(slave)
        self.pid, self.fd = pid, master
        self.tty = tty
        self.bytes = 0
        self.first_output = self.last_output = self.started
        self.keypad = False  # the program asked for application cursor keys
        self.alive = True

    def take(self, data, at):
        if self.bytes == 0:
            self.first_output = at
        self.bytes += len(data)
        self.last_output = at
        if b"\x1b[?1h" in data:
            self.keypad = True

    def read_chunk(self, timeout):
        """Reads what arrives within `timeout` and counts it in (its time is
        then `last_output`); the bytes, empty when none came or the
        program is gone."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.alive = False
            return b""
        self.take(data, time.monotonic())
        return data

    def read_some(self, timeout):
        """Reads what arrives within `timeout`; returns the byte count."""
        return len(self.read_chunk(timeout))

    def settle(self, quiet, longest=10.0):
        """Reads until nothing came for `quiet` seconds; the last byte's time."""
        end = time.monotonic() + longest
        while self.alive and time.monotonic() < end:
            if self.read_some(quiet) == 0:
                break
        return self.last_output

    def send(self, data):
        os.write(self.fd, data)

    def down(self):
        return DOWN_KEYPAD if self.keypad else DOWN_CURSOR

    def cpu_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def status(self, field):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return 0

    def wakeups(self):
        # Each sleep that ends is one voluntary switch; the involuntary ones
        # are preemptions by the machine's other work, not wake-ups.
        return self.status("voluntary_ctxt_switches")

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        end = time.monotonic() + 2
        while time.monotonic() < end:
            self.read_some(0.05)
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                break
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


def drain(sessions, seconds):
    """Reads every session's output for `seconds`, so none of them blocks."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        fds = {s.fd: s for s in sessions if s.alive}
        ready, _, _ = select.select(list(fds), [], [], min(left, 0.5))
        now = time.monotonic()
        for fd in ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                data = b""
            if data:
                fds[fd].take(data, now)
            else:
                fds[fd].alive = False


# ---------------------------------------------------------------- programs

FLAG_CLOCK_ON, FLAG_CLOCK_24, FLAG_CLOCK_SECONDS = 0x80, 0x40, 0x20


def lantkit_home(name, flags2, viewer="@INT", c_files=()):
    """A drive C: with the program home C:\\LK (the built text library and an
    options record: silent beeps, the saver 30 minutes away)."""
    drive = os.path.join(TMP, name)
    os.makedirs(os.path.join(drive, "LK"), exist_ok=True)
    library = os.path.join(os.path.dirname(os.path.abspath(BIN)), "Lantkit.dat")
    with open(library, "rb") as src, open(os.path.join(drive, "LK", "Lantkit.dat"), "wb") as dst:
        dst.write(src.read())
    options = bytearray(b" " * 283 + b"\0\0")
    options[0:5] = b"v1.0 "
    options[5:13] = b"EDIT    "
    options[13:21] = viewer.encode().ljust(8)
    options[21:23] = b"\0\0"
    options[23:25] = struct.pack("<h", 30)
    options[25:27] = struct.pack("<h", 7000)
    for offset in range(27, 37, 2):
        options[offset:offset + 2] = b"\0\0"
    options[284] = flags2
    with open(os.path.join(drive, "LK", "Lantkit.opt"), "wb") as f:
        f.write(options)
    for file_name, size in c_files:
        with open(os.path.join(drive, file_name), "wb") as f:
            f.write(b"x" * size)
    return drive


def lantkit(drive):
    env = dict(TERM_ENV, LANTKIT_DRIVES="C=" + drive, LANTKIT="C:\\LK")
    return Session([BIN], env, cwd=drive)


def ncurses_clock():
    return Session([CLOCK], dict(TERM_ENV))


def mc_panel():
    """mc with a panel over a folder of 300 files (no subshell, own home)."""
    home = os.path.join(TMP, "mc-home")
    folder = os.path.join(TMP, "mc-files")
    os.makedirs(home, exist_ok=True)
    os.makedirs(folder, exist_ok=True)
    for i in range(300):
        open(os.path.join(folder, f"file{i:04d}.txt"), "w").close()
    env = dict(TERM_ENV, HOME=home)
    return Session(["mc", "-u", folder, folder], env, cwd=folder)


def long_lines_file():
    """16,000 lines of 120 to 200 characters: the viewer's largest file."""
    path = os.path.join(TMP, "LONG.TXT")
    if not os.path.exists(path):
        with open(path, "w", newline="\r\n") as f:
            for i in range(16000):
                f.write(f"{i:05d} " + "lorem ipsum dolor sit amet " * (4 + i % 3) + "\n")
    return path


def copy_file(source, target):
    with open(source, "rb") as src, open(target, "wb") as dst:
        dst.write(src.read())


def less_on(path):
    env = dict(TERM_ENV, LESSHISTFILE="-", LESS="")
    return Session(["less", path], env)


# ---------------------------------------------------------------- rows

def row(figure, ours, reference, ratio, goal, verdict):
    print(" | ".join([figure, ours, reference, ratio, goal, verdict]), flush=True)


def ratio_text(ours, reference):
    return f"{ours / reference:.2f}" if reference > 0 else "-"


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def idle(seconds):
    warm_up = 2.0
    drive_s = lantkit_home("idle-seconds", FLAG_CLOCK_ON | FLAG_CLOCK_SECONDS)
    drive_off = lantkit_home("idle-off", 0)
    runs = {"ours": lantkit(drive_s), "off": lantkit(drive_off), "ref": ncurses_clock()}
    sessions = list(runs.values())
    drain(sessions, warm_up)
    result = window_figures(runs, seconds)
    for s in sessions:
        s.stop()
    ours, off, ref = result["ours"], result["off"], result["ref"]
    window = f"{seconds:.0f} s"
    row(f"idle CPU, main screen, seconds clock ({window}, % of a core)",
        f"{ours['cpu']:.4f}", f"{ref['cpu']:.4f} (ncurses clock)", ratio_text(ours["cpu"], ref["cpu"]),
        "<= reference", "met" if ours["cpu"] <= ref["cpu"] else
        f"NOT MET: {ours['wake']:.1f} wake-ups/s at {ours['cpu'] / max(ours['wake'], 1e-9) * 1e4:.0f} us each")
    row("idle wake-ups per second, seconds clock",
        f"{ours['wake']:.2f}", f"{ref['wake']:.2f} (ncurses clock)", ratio_text(ours["wake"], ref["wake"]),
        "<= 3", "met" if ours["wake"] <= 3 else f"NOT MET: {ours['wake']:.2f} a second")
    row("idle wake-ups per second, clock off",
        f"{off['wake']:.2f}", f"{ref['wake']:.2f} (ncurses clock)", ratio_text(off["wake"], ref["wake"]),
        "<= 1", "met" if off["wake"] <= 1 else f"NOT MET: {off['wake']:.2f} a second")
    row("idle bytes per second to the terminal",
        f"{ours['bytes']:.1f}", f"{ref['bytes']:.1f} (ncurses clock)", ratio_text(ours["bytes"], ref["bytes"]),
        "<= 10", "met" if ours["bytes"] <= 10 else "NOT MET")


# Key latency: the time from writing a key to the last byte of the output it
# caused; the wait for more output is not counted.
KEY_QUIET = 0.05


def key_latencies(session, keys, count):
    """Sends `keys(i)` `count` times; latencies in ms, or None when a key
    gave no output at all (the screen that would answer is not there)."""
    session.settle(0.3)
    times = []
    for i in range(count):
        before = session.bytes
        sent = time.monotonic()
        session.send(keys(i))
        last = session.settle(KEY_QUIET, longest=2.0)
        if session.bytes == before:
            return None
        times.append((last - sent) * 1000)
    return times


def key_text(times):
    return f"{statistics.median(times):.2f} / {percentile(times, 95):.2f}"


def keys(count):
    big = long_lines_file()
    less = less_on(big)
    less_times = key_latencies(less, lambda i: PGDN, count)
    less.stop()
    mc = mc_panel()
    mc.settle(0.5)
    mc_times = key_latencies(mc, lambda i: mc.down(), count)
    mc.stop()
    ref_text = f"less PgDn {key_text(less_times)}; mc Down {key_text(mc_times)}"
    less_p95 = percentile(less_times, 95)

    files = [(f"FILE{i:04d}.TXT", 10) for i in range(300)]
    drive = lantkit_home("keys", 0, c_files=files)
    copy_file(big, os.path.join(drive, "LONG.TXT"))

    def measure(figure, reach, key, on_this_branch=False):
        s = lantkit(drive)
        s.settle(0.3)
        for step in reach:
            s.send(step)
            s.settle(0.2)
        times = key_latencies(s, lambda i: key(s), count)
        s.stop()
        if times is None and on_this_branch:
            row(figure, "no answer", ref_text, "-", "p95 <= less, < 1 ms", "NOT MET: the key changed nothing")
            return
        if times is None:
            row(figure, "not built yet", ref_text, "-", "p95 <= less, < 1 ms", "-")
            return
        p95 = percentile(times, 95)
        met = p95 <= less_p95 and p95 < 1.0
        row(figure + " (median / p95 ms)", key_text(times), ref_text, ratio_text(p95, less_p95),
            "p95 <= less, < 1 ms", "met" if met else "NOT MET")

    measure("key to screen: Down in a pull-down", [ALT_U], lambda s: s.down(), on_this_branch=True)
    measure("key to screen: Down in the tone list", TONE_LIST, lambda s: s.down())
    measure("key to screen: Down in the file list", FILE_LIST, lambda s: s.down())
    measure("key to screen: PgDn in the viewer", VIEWER, lambda s: PGDN)


def startup(count):
    big = long_lines_file()
    drive = lantkit_home("startup", 0)
    programs = {
        "ours": lambda: lantkit(drive),
        "clock": ncurses_clock,
        "less": lambda: less_on(big),
    }
    settled = {k: [] for k in programs}
    first = {k: [] for k in programs}
    # Interleaved, so that a noisy stretch of the machine hits all three.
    for _ in range(count):
        for name, start in programs.items():
            s = start()
            done = s.settle(0.2)
            settled[name].append((done - s.started) * 1000)
            first[name].append((s.first_output - s.started) * 1000)
            s.stop()
    ours, clock, less = (statistics.median(settled[k]) for k in ("ours", "clock", "less"))
    ours_first, clock_first = (statistics.median(first[k]) for k in ("ours", "clock"))
    verdict = "met" if ours <= 1.2 * clock else (
        f"NOT MET: the first byte comes after {ours_first:.1f} ms (clock {clock_first:.1f} ms), "
        f"the screen is whole {ours - ours_first:.1f} ms later (clock {clock - clock_first:.1f} ms)")
    row("start-up to the settled main screen (median ms)", f"{ours:.1f}",
        f"{clock:.1f} (ncurses clock); less {less:.1f}", ratio_text(ours, clock),
        "<= 1.2x ncurses clock", verdict)


def visit(session, steps, probe=None, close=()):
    """Goes through a screen; when `probe` is given, the screen is taken as
    there only if the probe key changes the screen, and only then closed (a
    stray Esc on the main screen would end the program)."""
    for step in steps:
        session.send(step)
        session.settle(0.15)
    if probe is not None:
        before = session.bytes
        session.send(probe)
        session.settle(0.15)
        if session.bytes == before:
            return False
    for step in close:
        session.send(step)
        session.settle(0.15)
    return True


def memory():
    big = long_lines_file()
    drive = lantkit_home("memory", FLAG_CLOCK_ON | FLAG_CLOCK_SECONDS,
                         c_files=[(f"FILE{i:04d}.TXT", 10) for i in range(300)])
    copy_file(big, os.path.join(drive, "LONG.TXT"))
    s = lantkit(drive)
    s.settle(0.3)
    # Every screen there is: the three pull-downs, the help, hot-key, syntax,
    # about and status screens, the tone list, file maintenance, the viewer.
    visit(s, [b"\x1ba", b"\x1b[C", b"\x1b[C", ESC])
    for key in (F1, F2, F3, F5, F10):
        visit(s, [key, b" "])
    visit(s, TONE_LIST, probe=DOWN_CURSOR, close=[ESC])
    visit(s, FILE_LIST, probe=DOWN_CURSOR, close=[ESC])
    visit(s, VIEWER, probe=PGDN, close=[ESC, ESC])
    ours_kib = s.status("VmHWM")
    alive = s.alive
    s.stop()
    mc = mc_panel()
    mc.settle(0.5)
    for _ in range(20):
        mc.send(mc.down())
        mc.settle(0.05)
    mc_kib = mc.status("VmHWM")
    mc.stop()
    row("peak memory, the program after every screen (MiB)",
        f"{ours_kib / 1024:.1f}" if alive else "ended early", f"{mc_kib / 1024:.1f} (mc)",
        ratio_text(ours_kib, mc_kib), "< 8 MiB", "met" if alive and ours_kib < 8 * 1024 else "NOT MET")

    less = less_on(big)
    less.settle(0.3)
    less.send(b"G")
    less.settle(0.5)
    less_kib = less.status("VmHWM")
    less.stop()
    v = lantkit(drive)
    v.settle(0.3)
    shown = visit(v, VIEWER, probe=PGDN)
    if shown:
        for _ in range(40):
            v.send(PGDN)
            v.settle(0.02)
    viewer_kib = v.status("VmHWM")
    v.stop()
    if not shown:
        row("peak memory, the viewer on the largest file (MiB)", "not built yet",
            f"{less_kib / 1024:.1f} (less)", "-", "< 8 MiB", "-")
    else:
        row("peak memory, the viewer on the largest file (MiB)", f"{viewer_kib / 1024:.1f}",
            f"{less_kib / 1024:.1f} (less)", ratio_text(viewer_kib, less_kib), "< 8 MiB",
            "met" if viewer_kib < 8 * 1024 else "NOT MET")


# ---------------------------------------------------------------- waiting screens

# The ways into every waiting screen (from the main screen): a pull-down, the value prompt, the tone list, the file list, the
# viewer, the help, the saver (the mouse on the hot corner starts it).
HOT_CORNER = b"\x1b[<35;1;25M"
SCREENS = [
    ("pull-down", [ALT_U]),
    ("value prompt", [b"e"]),
    ("tone list", TONE_LIST),
    ("file list", FILE_LIST),
    ("viewer", VIEWER),
    ("help", [F1]),
    ("saver", [HOT_CORNER]),
]


def window_figures(runs, seconds):
    """CPU %, wake-ups/s and bytes/s of every session over one window."""
    sessions = list(runs.values())
    start = {k: (s.cpu_ns(), s.wakeups(), s.bytes, time.monotonic()) for k, s in runs.items()}
    drain(sessions, seconds)
    result = {}
    for k, s in runs.items():
        cpu0, wake0, bytes0, t0 = start[k]
        span = time.monotonic() - t0
        result[k] = {
            "cpu": 100.0 * (s.cpu_ns() - cpu0) / 1e9 / span,
            "wake": (s.wakeups() - wake0) / span,
            "bytes": (s.bytes - bytes0) / span,
            "alive": s.alive,
        }
    return result


def cpu_per_wake(figures):
    """Microseconds of CPU a wake-up, from a window's figures."""
    return 1e4 * figures["cpu"] / figures["wake"] if figures["wake"] > 0 else 0.0


def screen_drive(name, flags2):
    files = [(f"FILE{i:04d}.TXT", 10) for i in range(10)]
    drive = lantkit_home(name, flags2, c_files=files)
    copy_file(long_lines_file(), os.path.join(drive, "LONG.TXT"))
    return drive


def screens(seconds):
    """Every waiting screen idle in its own terminal, with the seconds clock
    and with the clock off, beside the ncurses clock, all in one window."""
    runs = {"ref": ncurses_clock()}
    for name, steps in SCREENS:
        for clock, flags in (("s", FLAG_CLOCK_ON | FLAG_CLOCK_SECONDS), ("off", 0)):
            s = lantkit(screen_drive(f"screen-{name.replace(' ', '-')}-{clock}", flags))
            s.settle(0.3)
            for step in steps:
                s.send(step)
                s.settle(0.3)
            runs[(name, clock)] = s
    drain(list(runs.values()), 2.0)  # the viewer's index, the first clock changes
    result = window_figures(runs, seconds)
    for s in runs.values():
        s.stop()
    ref = result["ref"]
    ref_text = f"{ref['wake']:.2f} w/s, {ref['cpu']:.4f} % CPU, {ref['bytes']:.0f} B/s (ncurses clock)"
    for name, _ in SCREENS:
        on, off = result[(name, "s")], result[(name, "off")]
        ours = (f"{on['wake']:.2f} / {off['wake']:.2f} w/s, {on['cpu']:.4f} % CPU, "
                f"{on['bytes']:.0f} B/s")
        # The saver moves its line every 15 ticks: each step is a change to show.
        wake_goal = (1.25, 1.25) if name == "saver" else (1.1, 0.2)
        goal = f"<= {wake_goal[0]} / {wake_goal[1]} w/s, CPU <= 0.5x"
        misses = []
        if not (on["alive"] and off["alive"]):
            misses.append("the program ended")
        if on["wake"] > wake_goal[0]:
            misses.append(f"{on['wake']:.2f} w/s with the seconds clock")
        if off["wake"] > wake_goal[1]:
            misses.append(f"{off['wake']:.2f} w/s with the clock off")
        if on["cpu"] > 0.5 * ref["cpu"]:
            # What a wake-up costs tells a screen that does too much on each
            # from one that only wakes often.
            misses.append(f"CPU {on['cpu'] / max(ref['cpu'], 1e-9):.2f}x at "
                          f"{cpu_per_wake(on):.0f} us a wake-up, the clock's {cpu_per_wake(ref):.0f}")
        print(f"{name}: {cpu_per_wake(on):.0f} us of CPU a wake-up with the seconds clock, "
              f"the ncurses clock's {cpu_per_wake(ref):.0f}")
        row(f"idle {name} (seconds clock / clock off, {seconds:.0f} s)", ours, ref_text,
            ratio_text(on["cpu"], ref["cpu"]), goal, "met" if not misses else "NOT MET: " + "; ".join(misses))


def saver_step(seconds):
    """Bytes the saver sends per step of 15 ticks, once it runs."""
    s = lantkit(screen_drive("saver-step", FLAG_CLOCK_ON | FLAG_CLOCK_SECONDS))
    s.settle(0.3)
    s.send(HOT_CORNER)
    drain([s], 2.0)
    figures = window_figures({"ours": s}, seconds)["ours"]
    s.stop()
    per_step = figures["bytes"] * 15 * 65536 / 1193182
    row("saver bytes per step (80 x 25)", f"{per_step:.0f}", "-", "-", "<= 300",
        "met" if per_step <= 300 and figures["alive"] else f"NOT MET: {per_step:.0f} bytes")


def unread_input(session):
    """Bytes written to the program that it has not read yet."""
    fd = os.open(session.tty, os.O_RDWR | os.O_NOCTTY)
    try:
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]
    finally:
        os.close(fd)


def asleep(session):
    with open(f"/proc/{session.pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0] == "S"


def typeahead():
    """64 KB of keys pasted into the main screen, then F1: from the paste's
    last byte to the last byte of the help screen F1 opens. The keyboard
    buffer holds 256 keys, as the PC's drops what comes beyond, so F1 goes
    once the program has read the paste, rather than inside it."""
    s = lantkit(screen_drive("typeahead", 0))
    s.settle(0.5)
    # "x" means nothing on the main screen.
    view = memoryview(b"x" * 65536)
    while view:
        readable, writable, _ = select.select([s.fd], [s.fd], [], 1.0)
        if readable:
            s.read_some(0)
        if writable:
            view = view[os.write(s.fd, view[:4096]):]
    pasted = time.monotonic()
    # Read by the program and worked off: nothing unread, and the program
    # asleep in its wait (its keyboard buffer is empty again).
    while (unread_input(s) > 0 or not asleep(s)) and time.monotonic() < pasted + 30:
        s.read_some(0.0005)
    read_all = time.monotonic()
    s.send(F1)
    before = s.bytes
    last = s.settle(0.3, longest=30.0)
    painted = s.bytes - before
    s.stop()
    shown = painted > 500 and last > read_all
    took = (last - pasted) * 1000
    print(f"paste worked off {1000 * (read_all - pasted):.1f} ms after its last byte, "
          f"F1 painted {1000 * (last - read_all):.1f} ms after that ({painted} bytes)")
    row("type-ahead: 64 KB of pasted keys, last byte to the screen F1 then opens (ms)",
        f"{took:.1f}" if shown else "no screen", "-", "-", "< 1000",
        "met" if shown and took < 1000 else "NOT MET")
VIEW_FILE = os.path.join(os.path.dirname(BIN), "lk_view_file")
# Written whole into cells that held other characters, so that a terminal
# program that sends only changed cells sends them in one piece.
BIG_FIRST_PAGE = b"@@@@@@@@=first=page=@@@@"
BIG_LAST_LINE = b"########=last=line=#####"


def big_text_file(path, size):
    """A log of numbered lines, about `size` bytes: line 19 and the last line
    carry the markers the measurements wait for."""
    if os.path.exists(path) and os.path.getsize(path) >= size:
        return path
    line = b" caller log line of text, node 1, 2026-12-31 23:59:59\n"
    chunk = []
    with open(path, "wb") as f:
        n = 0
        written = 0
        while written < size:
            n += 1
            text = BIG_FIRST_PAGE + b"\n" if n == 19 else (b"%08d" % n) + line
            chunk.append(text)
            written += len(text)
            if len(chunk) >= 65536:
                f.write(b"".join(chunk))
                chunk = []
        chunk.append(BIG_LAST_LINE + b"\n")
        f.write(b"".join(chunk))
    return path


def sparse_text_file(path, size):
    """`size` bytes of which only the first and last megabytes are text: a
    file of any length without writing it all (the hole reads as NULs)."""
    head = b"".join((b"%08d caller log line of text\n" % n) for n in range(1, 40000))
    tail = b"".join((b"%08d caller log line of text\n" % n) for n in range(1, 40000))
    with open(path, "wb") as f:
        f.write(head)
        f.truncate(size - len(tail) - len(BIG_LAST_LINE) - 1)
        f.seek(0, os.SEEK_END)
        f.write(tail + BIG_LAST_LINE + b"\n")
    return path


class Cells:
    """The characters of an 80 x 25 screen as a program that moves the cursor
    and writes only the cells that changed draws them: what it shows at a
    moment, where its raw output may hold a line only in pieces."""

    def __init__(self, rows=25, cols=80):
        self.rows, self.cols = rows, cols
        self.clear()
        self.row = self.col = 0
        self.pending = b""

    def clear(self):
        self.cells = [[" "] * self.cols for _ in range(self.rows)]

    # One step of the output: a control sequence, a character-set choice,
    # another escape, a control byte, or a run of text. An escape cut off at
    # the end of a read matches none and waits for the next read.
    STEP = re.compile(rb"\x1b\[[^\x40-\x7e]*[\x40-\x7e]|\x1b[()][\s\S]|\x1b[^\[()]"
                      rb"|[\x00-\x1a\x1c-\x1f]|[^\x00-\x1f]+")

    def feed(self, data):
        # Runs of text go into the cells a slice at a time: a parse byte by
        # byte took longer than the programs measured take to draw, and made
        # the next output wait to be read.
        data = self.pending + data
        self.pending = b""
        i, n = 0, len(data)
        while i < n:
            m = self.STEP.match(data, i)
            if m is None:
                break
            step = m.group()
            first = step[0]
            if first == 0x1B:
                if step[1] == ord("[") and step[-1] == ord("H"):
                    params = step[2:-1].decode("ascii", "replace")
                    numbers = [int(x) if x.isdigit() else 1 for x in (params.split(";") + ["1"])[:2]]
                    self.row, self.col = numbers[0] - 1, numbers[1] - 1
                elif step == b"\x1b[2J":
                    self.clear()
            elif first < 0x20:
                if first == 0x0D:
                    self.col = 0
                elif first == 0x0A:
                    self.row += 1
            else:
                cut = len(step)
                if m.end() == n:
                    # A character whose last bytes are still to come waits.
                    lead = cut - 1
                    while lead > 0 and 0x80 <= step[lead] < 0xC0:
                        lead -= 1
                    b = step[lead]
                    if lead + (1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4) > cut:
                        cut = lead
                chars = step[:cut].decode("utf-8", "replace")
                if 0 <= self.row < self.rows:
                    start, end = max(self.col, 0), min(self.col + len(chars), self.cols)
                    if start < end:
                        self.cells[self.row][start:end] = chars[start - self.col:end - self.col]
                self.col += len(chars)
                if cut < len(step):
                    i += cut
                    break
            i = m.end()
        self.pending = data[i:]

    def text(self):
        return "\n".join("".join(r) for r in self.cells)


def wait_for(session, marker, timeout=60.0, cells=None):
    """Reads until `marker` is in the output, or on the screen when `cells`
    follows it; the time it came, or None."""
    seen = b""
    wanted = marker.decode("utf-8")
    end = time.monotonic() + timeout
    while session.alive and time.monotonic() < end:
        data = session.read_chunk(0.05)
        if not data:
            continue
        at = session.last_output
        if cells is not None:
            cells.feed(data)
            if wanted in cells.text():
                return at
            continue
        seen = (seen + data)[-4096:]
        if marker in seen:
            return at
    return None


def viewer_on(drive, dos_name):
    env = dict(TERM_ENV, LANTKIT_DRIVES="C=" + drive, LANTKIT="C:\\LK")
    return Session([VIEW_FILE, dos_name], env, cwd=drive)


def less_at(path, end=False):
    env = dict(TERM_ENV, LESSHISTFILE="-", LESS="")
    return Session(["less"] + (["+G"] if end else []) + [path], env)


def viewer_big(gib, runs=5):
    drive = lantkit_home("viewer-big", 0)
    path = big_text_file(os.path.join(drive, "BIG.TXT"), int(gib * (1 << 30)))
    with open(path, "rb") as f:  # a warm page cache for both sides
        while f.read(1 << 24):
            pass
    size = os.path.getsize(path) / (1 << 30)
    first = {"ours": [], "less": []}
    last = {"ours": [], "less": []}
    for _ in range(runs):
        v = viewer_on(drive, "C:\\BIG.TXT")
        screen = Cells()
        shown = wait_for(v, BIG_FIRST_PAGE, cells=screen)
        if shown is None:
            v.stop()
            sys.exit("the viewer showed no first page")
        first["ours"].append((shown - v.started) * 1000)
        v.send(END)
        done = wait_for(v, BIG_LAST_LINE, cells=screen)
        last["ours"].append((done - v.started) * 1000 if done else float("inf"))
        v.stop()
        l = less_at(path)
        shown = wait_for(l, BIG_FIRST_PAGE)
        first["less"].append((shown - l.started) * 1000)
        l.stop()
        l = less_at(path, end=True)
        done = wait_for(l, BIG_LAST_LINE)
        last["less"].append((done - l.started) * 1000)
        l.stop()
    for figure, table, reference in (("first page", first, "less"),
                                     ("End (start, first page, End)", last, "less +G")):
        ours, theirs = statistics.median(table["ours"]), statistics.median(table["less"])
        verdict = "met" if ours <= 2 * theirs else (
            f"NOT MET: {ours:.1f} ms against {theirs:.1f} ms")
        row(f"viewer {figure}, {size:.1f} GiB file (median ms of {runs})", f"{ours:.1f}",
            f"{theirs:.1f} ({reference})", ratio_text(ours, theirs), "<= 2x", verdict)
    os.remove(path)

    huge_gib = float(os.environ.get("BENCH_HUGE_GIB", "10"))
    huge = sparse_text_file(os.path.join(drive, "HUGE.TXT"), int(huge_gib * (1 << 30)))
    v = viewer_on(drive, "C:\\HUGE.TXT")
    screen = Cells()
    wait_for(v, b"Line 1 of", cells=screen)
    v.send(END)
    wait_for(v, BIG_LAST_LINE, cells=screen)
    # The pass reads on between keys; its end shows as a count without "+".
    counted = wait_for(v, b" of 79999 ", timeout=300, cells=screen)
    v.send(b"g")
    v.settle(0.3)
    ours_kib = v.status("VmHWM")
    v.stop()
    l = less_at(huge, end=True)
    wait_for(l, BIG_LAST_LINE)
    less_kib = l.status("VmHWM")
    l.stop()
    os.remove(huge)
    row(f"viewer peak memory, {huge_gib:.0f} GiB file read to its end (MiB)",
        f"{ours_kib / 1024:.1f}" if counted else "pass unfinished",
        f"{less_kib / 1024:.1f} (less +G)", ratio_text(ours_kib, less_kib), "< 8 MiB",
        "met" if counted and ours_kib < 8 * 1024 else "NOT MET")


def main():
    command = sys.argv[1]
    if command == "idle":
        idle(float(sys.argv[2]))
    elif command == "keys":
        keys(int(sys.argv[2]))
    elif command == "startup":
        startup(int(sys.argv[2]))
    elif command == "memory":
        memory()
    elif command == "screens":
        screens(float(sys.argv[2]))
    elif command == "saver_step":
        saver_step(float(sys.argv[2]))
    elif command == "typeahead":
        typeahead()
    elif command == "viewer_big":
        viewer_big(float(sys.argv[2]))
    else:
        sys.exit(f"unknown measurement {command}")


if __name__ == "__main__":
    main()
