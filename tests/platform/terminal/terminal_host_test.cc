// The terminal host on a pseudo-terminal, in forked children: each child takes
// the terminal over and then ends in one of the ways a process ends, and the
// parent looks at what reached the terminal, how the child ended and which
// modes the terminal was left in.
#include "platform/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/machine/keys.h"
#include "platform/machine/machine.h"

namespace lk::platform {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h";
constexpr std::string_view kMouseOff = "\x1b[?1000l";
constexpr std::string_view kAltScreenOff = "\x1b[?1049l";

// Kept reachable so that a child ending through exit() with the host still
// alive is not reported as a leak.
TerminalHost* g_host_left_alive = nullptr;

struct ChildResult {
  int status = 0;
  std::string output;
  termios modes{};
  termios initial{};
};

TerminalHost::Options OptionsFor(int fd) {
  TerminalHost::Options options;
  options.in_fd = fd;
  options.out_fd = fd;
  options.env.term = "xterm-256color";
  options.env.lang = "C.UTF-8";
  return options;
}

void DrainNow(int master, std::string& output) {
  pollfd fd{master, POLLIN, 0};
  char buf[4096];
  while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return;
    output.append(buf, static_cast<std::size_t>(n));
  }
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs `child` on the slave side of a fresh pseudo-terminal of the given size;
// `parent` may act on the master (write input, close it) once the child has
// taken the terminal over. Reads everything the child writes until it ends.
ChildResult RunChild(const std::function<void(int slave)>& child,
                     const std::function<void(int master, pid_t pid)>& parent = {}, int rows = 25) {
  ChildResult r;
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = 80;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  tcgetattr(slave, &r.initial);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    setpgid(0, 0);  // a group of its own, so that a stop is a real stop
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    child(slave);
    _exit(99);
  }
  close(slave);
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool told = !parent;
  bool master_open = true;
  const double deadline = Now() + 20;
  while (Now() < deadline) {
    if (!told && r.output.find(kMouseOn) != std::string::npos) {
      parent(master, pid);
      told = true;
      master_open = fcntl(master, F_GETFD) != -1;
    }
    pollfd fds[2] = {{master_open ? master : -1, POLLIN, 0}, {pidfd, POLLIN, 0}};
    poll(fds, 2, 100);
    if (master_open && (fds[0].revents & POLLIN)) {
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) r.output.append(buf, static_cast<std::size_t>(n));
    }
    if (waitpid(pid, &r.status, WNOHANG | WUNTRACED) == pid) {
      if (!WIFSTOPPED(r.status)) break;
      // A stopped child: look at the terminal, then let it go on.
      DrainNow(master, r.output);
      r.modes = termios{};
      tcgetattr(master, &r.modes);
      r.output += "<stopped>";
      kill(pid, SIGCONT);
    }
  }
  if (master_open) {
    DrainNow(master, r.output);
    if (r.output.find("<stopped>") == std::string::npos) tcgetattr(master, &r.modes);
    close(master);
  }
  close(pidfd);
  return r;
}

void TakeOverThen(int slave, const std::function<void(TerminalHost&)>& then) {
  std::unique_ptr<TerminalHost> host = TerminalHost::Open(OptionsFor(slave));
  if (!host) _exit(98);
  Machine machine(*host);
  machine.screen().PutText(1, 1, "hello", 0x1F);
  machine.Present();
  then(*host);
}

bool LineModesBack(const ChildResult& r) {
  const tcflag_t lflags = ICANON | ECHO | ISIG | IEXTEN;
  return (r.modes.c_lflag & lflags) == (r.initial.c_lflag & lflags) &&
         (r.modes.c_iflag & ICRNL) == (r.initial.c_iflag & ICRNL);
}

// The leave string came after the program's own output.
bool GivenBack(const ChildResult& r) {
  const std::size_t hello = r.output.find("hello");
  const std::size_t off = r.output.rfind(kMouseOff);
  return hello != std::string::npos && off != std::string::npos && off > hello &&
         r.output.find(kAltScreenOff, off) != std::string::npos;
}

TEST(TerminalHostTest, EndingAndCrashSignalsGiveTheTerminalBackAndStillEndTheProcess) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    const ChildResult r =
        RunChild([sig](int slave) { TakeOverThen(slave, [sig](TerminalHost&) { raise(sig); }); });
    ASSERT_TRUE(WIFSIGNALED(r.status)) << strsignal(sig) << " status " << r.status;
    EXPECT_EQ(WTERMSIG(r.status), sig) << strsignal(sig);
    EXPECT_TRUE(GivenBack(r)) << strsignal(sig);
    EXPECT_TRUE(LineModesBack(r)) << strsignal(sig);
  }
}

TEST(TerminalHostTest, NormalEndsGiveTheTerminalBack) {
  const ChildResult destroyed = RunChild([](int slave) {
    TakeOverThen(slave, [](TerminalHost&) {});
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(destroyed.status));
  EXPECT_EQ(WEXITSTATUS(destroyed.status), 0);
  EXPECT_TRUE(GivenBack(destroyed));
  EXPECT_TRUE(LineModesBack(destroyed));

  const ChildResult exited = RunChild([](int slave) {
    g_host_left_alive = TerminalHost::Open(OptionsFor(slave)).release();
    Machine machine(*g_host_left_alive);
    machine.screen().PutText(1, 1, "hello", 0x1F);
    machine.Present();
    std::exit(3);  // no destructor runs
  });
  ASSERT_TRUE(WIFEXITED(exited.status));
  EXPECT_EQ(WEXITSTATUS(exited.status), 3);
  EXPECT_TRUE(GivenBack(exited));
  EXPECT_TRUE(LineModesBack(exited));
}

TEST(TerminalHostTest, CtrlZGivesTheTerminalBackAndResumingTakesItAgain) {
  const ChildResult r = RunChild([](int slave) {
    TakeOverThen(slave, [](TerminalHost& host) {
      raise(SIGTSTP);
      // Continued: the host noted it and asks for a full repaint.
      Screen screen;
      screen.PutText(1, 1, "again", 0x1F);
      screen.ClearDirty();
      std::vector<InputEvent> events;
      host.WaitForInput(5, events);
      host.Present(screen);
      _exit(0);
    });
  });
  ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
  const std::size_t stopped = r.output.find("<stopped>");
  ASSERT_NE(stopped, std::string::npos);
  const std::string before = r.output.substr(0, stopped);
  const std::string after = r.output.substr(stopped);
  EXPECT_NE(before.rfind(kMouseOff), std::string::npos);
  EXPECT_NE(before.rfind(kAltScreenOff), std::string::npos);
  EXPECT_TRUE(LineModesBack(r));  // as seen while stopped
  EXPECT_NE(after.find(kMouseOn), std::string::npos);
  EXPECT_NE(after.find("again"), std::string::npos) << "no repaint after resuming";
}

TEST(TerminalHostTest, VanishedTerminalEndsTheProgramAsAHangUp) {
  const ChildResult r = RunChild(
      [](int slave) {
        TakeOverThen(slave, [](TerminalHost& host) {
          std::vector<InputEvent> events;
          for (int i = 0; i < 100; ++i) host.WaitForInput(1, events);
          _exit(5);
        });
      },
      [](int master, pid_t) { close(master); });
  ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status;
  EXPECT_EQ(WTERMSIG(r.status), SIGHUP);
}

TEST(TerminalHostTest, WhileReleasedInterruptsBelongToTheChildProgram) {
  const ChildResult r = RunChild([](int slave) {
    TakeOverThen(slave, [](TerminalHost& host) {
      host.ReleaseTerminal();
      raise(SIGINT);
      raise(SIGQUIT);
      host.ReclaimTerminal();
      _exit(7);
    });
  });
  ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
  EXPECT_EQ(WEXITSTATUS(r.status), 7);
  // released, then taken again
  const std::size_t off = r.output.find(kMouseOff);
  ASSERT_NE(off, std::string::npos);
  EXPECT_NE(r.output.find(kMouseOn, off), std::string::npos);
}

TEST(TerminalHostTest, SignalsIgnoredAtStartStayIgnored) {
  const ChildResult r = RunChild([](int slave) {
    signal(SIGHUP, SIG_IGN);
    TakeOverThen(slave, [](TerminalHost&) {
      raise(SIGHUP);
      _exit(4);
    });
  });
  ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
  EXPECT_EQ(WEXITSTATUS(r.status), 4);
}

TEST(TerminalHostTest, KeysAndMouseComeThroughTheTerminal) {
  // The child reports what it received in its exit code.
  const auto received = [](int rows, std::string input) {
    const ChildResult r = RunChild(
        [](int slave) {
          TakeOverThen(slave, [](TerminalHost& host) {
            std::vector<InputEvent> events;
            for (int i = 0; i < 200 && events.empty(); ++i) host.WaitForInput(0.1, events);
            if (events.empty()) _exit(90);
            if (events[0].mouse) _exit(100 + events[0].mouse->row);
            _exit(keys::IsExtended(events[0].key) ? static_cast<unsigned char>(events[0].key[1])
                                                  : 1);
          });
        },
        [input](int master, pid_t) {
          [[maybe_unused]] const ssize_t n = write(master, input.data(), input.size());
        },
        rows);
    return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
  };
  EXPECT_EQ(received(25, "\x1bOP"), keys::kF1);
  EXPECT_EQ(received(25, "\x1b[<0;5;12M"), 112);
  EXPECT_EQ(received(24, "\x1b[<0;5;24M"), 125);  // the last of 24 rows is screen row 25
}

// Bytes that wait unread while the program is busy arrived when they
// arrived: the rest of a sequence read late still completes it, and a lone
// Esc still settles once its window has passed with nothing more. On a
// clock of the test's own, in a child with a terminal of its own.
TEST(TerminalHostTest, AnEscapeSequenceReadLateIsStillOneKey) {
  const ChildResult r = RunChild([](int) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) _exit(97);
    static double clock = 0;
    TerminalHost::Options options = OptionsFor(slave);
    options.monotonic = [] { return clock; };
    std::unique_ptr<TerminalHost> host = TerminalHost::Open(options);
    if (!host) _exit(98);
    std::vector<InputEvent> events;
    // Sends bytes, lets them reach the program's side unread, moves the
    // clock on and reads what the host makes of them.
    const auto arrive_then_read = [&](std::string_view bytes, double read_at) {
      if (!bytes.empty() && write(master, bytes.data(), bytes.size()) < 0) _exit(96);
      pollfd ready{slave, POLLIN, 0};
      if (!bytes.empty() && poll(&ready, 1, 5000) != 1) _exit(95);
      clock = read_at;
      events.clear();
      host->WaitForInput(0, events);
    };
    arrive_then_read("\x1b", 0);
    if (!events.empty()) _exit(10);
    arrive_then_read("[F", 0.5);  // a program busy for half a second
    if (events.size() != 1 || events[0].key != keys::Extended(keys::kEnd)) _exit(11);
    arrive_then_read("\x1b", 1.0);
    arrive_then_read("", 1.05);
    if (!events.empty()) _exit(12);
    arrive_then_read("", 1.2);
    if (events.size() != 1 || events[0].key != std::string(1, keys::kEsc)) _exit(13);
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
  EXPECT_EQ(WEXITSTATUS(r.status), 0);
}

TEST(TerminalHostTest, RawModesKeepSignalKeysAndDropLineEditing) {
  termios cooked{};
  cooked.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  cooked.c_iflag = ICRNL | IXON;
  cooked.c_oflag = OPOST;
  const termios raw = RawModes(cooked);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
}

TEST(TerminalHostTest, NotATerminalIsNotTakenOver) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(TerminalHost::Open(OptionsFor(fds[1])), nullptr);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace lk::platform
