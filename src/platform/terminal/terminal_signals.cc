#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lk::platform {

namespace {

// The signals that end a process by default and are sent to it in practice:
// by the user, a supervisor or a resource limit.
constexpr std::array<int, 9> kEndingSignals = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                               SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU};
constexpr std::array<int, 7> kCrashSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                              SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t kMaxSequence = 1024;
constexpr std::size_t kAltStackSize = std::size_t{64} * 1024;

struct Previous {
  int sig = 0;
  struct sigaction action {};
};

// Everything the handlers read. Only sig_atomic_t flags change while handlers
// may run; the rest is written before they are installed.
struct HandlerState {
  volatile sig_atomic_t installed = 0;
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t released = 0;
  bool stop_handled = false;  // SIGTSTP was not ignored at start
  bool exit_hook_registered = false;
  int tty = -1;
  int note_read = -1;
  int note_write = -1;
  termios saved{};
  termios raw{};
  std::array<char, kMaxSequence> leave{};
  std::size_t leave_length = 0;
  std::array<char, kMaxSequence> enter{};
  std::size_t enter_length = 0;
  std::array<Previous, kEndingSignals.size() + kCrashSignals.size() + 3> previous{};
  std::size_t previous_count = 0;
  // A crash from a stack overflow needs a stack of its own to run on.
  std::array<char, kAltStackSize> alt_stack{};
  stack_t previous_alt_stack{};
};

// The one process-wide object of the program: see the header for why.
HandlerState g_state;

void WriteRaw(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; nothing more can be done here
    }
  }
}

void GiveBack() {
  if (!g_state.active || g_state.released) return;
  WriteRaw(g_state.tty, g_state.leave.data(), g_state.leave_length);
  tcsetattr(g_state.tty, TCSANOW, &g_state.saved);
}

void TakeAgain() {
  if (!g_state.active || g_state.released) return;
  tcsetattr(g_state.tty, TCSANOW, &g_state.raw);
  WriteRaw(g_state.tty, g_state.enter.data(), g_state.enter_length);
}

void Note(char what) {
  const int saved_errno = errno;
  if (g_state.note_write >= 0) {
    [[maybe_unused]] const ssize_t n = write(g_state.note_write, &what, 1);
  }
  errno = saved_errno;
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void SetDefault(int sig, struct sigaction* old = nullptr) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, old);
}

// The signal again, now with its default action: the process ends the way
// it would have without us.
[[noreturn]] void DieOf(int sig) {
  SetDefault(sig);
  raise(sig);
  Unblock(sig);
  _exit(128 + sig);
}

void OnEnding(int sig) {
  if (g_state.released && (sig == SIGINT || sig == SIGQUIT)) return;
  GiveBack();
  DieOf(sig);
}

void OnCrash(int sig) {
  GiveBack();
  DieOf(sig);
}

void OnStop(int) {
  const int saved_errno = errno;
  GiveBack();
  struct sigaction ours {};
  SetDefault(SIGTSTP, &ours);
  raise(SIGTSTP);
  Unblock(SIGTSTP);  // the process stops here until it is continued
  sigaction(SIGTSTP, &ours, nullptr);
  TakeAgain();
  Note('C');
  errno = saved_errno;
}

void OnContinue(int) { Note('C'); }

void OnResize(int) { Note('W'); }

// Returns whether the handler went in.
bool Install(int sig, void (*handler)(int), bool keep_ignored, int flags) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (keep_ignored && old.sa_handler == SIG_IGN) return false;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
  assert(g_state.previous_count < g_state.previous.size());
  g_state.previous[g_state.previous_count++] = {sig, old};
  return true;
}

std::size_t CopySequence(std::string_view from, std::array<char, kMaxSequence>& to) {
  assert(from.size() <= to.size());
  const std::size_t n = std::min(from.size(), to.size());
  std::memcpy(to.data(), from.data(), n);
  return n;
}

void GiveBackAtExit() {
  GiveBack();
  g_state.active = 0;
}

}  // namespace

TerminalSignals::TerminalSignals(int tty_fd, const termios& saved, const termios& raw,
                                 std::string_view leave, std::string_view enter) {
  assert(!g_state.installed);
  g_state.installed = 1;
  g_state.tty = tty_fd;
  g_state.saved = saved;
  g_state.raw = raw;
  g_state.leave_length = CopySequence(leave, g_state.leave);
  g_state.enter_length = CopySequence(enter, g_state.enter);
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    g_state.note_read = fds[0];
    g_state.note_write = fds[1];
  }
  stack_t stack{};
  stack.ss_sp = g_state.alt_stack.data();
  stack.ss_size = g_state.alt_stack.size();
  sigaltstack(&stack, &g_state.previous_alt_stack);
  g_state.released = 0;
  g_state.active = 1;
  for (int sig : kEndingSignals) Install(sig, OnEnding, true, 0);
  for (int sig : kCrashSignals) Install(sig, OnCrash, false, SA_ONSTACK);
  g_state.stop_handled = Install(SIGTSTP, OnStop, true, SA_RESTART);
  Install(SIGCONT, OnContinue, false, SA_RESTART);
  Install(SIGWINCH, OnResize, false, SA_RESTART);
  if (!g_state.exit_hook_registered) {
    g_state.exit_hook_registered = true;
    std::atexit(GiveBackAtExit);
  }
}

TerminalSignals::~TerminalSignals() {
  g_state.active = 0;
  while (g_state.previous_count > 0) {
    const Previous& p = g_state.previous[--g_state.previous_count];
    sigaction(p.sig, &p.action, nullptr);
  }
  sigaltstack(&g_state.previous_alt_stack, nullptr);
  if (g_state.note_read >= 0) close(g_state.note_read);
  if (g_state.note_write >= 0) close(g_state.note_write);
  g_state.note_read = g_state.note_write = -1;
  g_state.installed = 0;
}

int TerminalSignals::wake_fd() const { return g_state.note_read; }

SignalNotes TerminalSignals::TakeNotes() {
  SignalNotes notes;
  char buf[64];
  ssize_t n;
  while (g_state.note_read >= 0 && (n = read(g_state.note_read, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') notes.resized = true;
      if (buf[i] == 'C') notes.resumed = true;
    }
  }
  return notes;
}

void TerminalSignals::SetReleased(bool released) { g_state.released = released ? 1 : 0; }

void TerminalSignals::Deactivate() { g_state.active = 0; }

bool TerminalSignals::CanStopForShell() const {
  if (!g_state.stop_handled) return false;
  const pid_t parent = getppid();
  return getsid(parent) == getsid(0) && getpgid(parent) != getpgrp();
}

// The handler does the stopping, as for a Ctrl-Z; in an orphaned process
// group the kernel drops the stop and this returns at once.
void TerminalSignals::StopAsCtrlZ() { raise(SIGTSTP); }

void TerminalSignals::HangUp() {
  GiveBack();
  g_state.active = 0;
  DieOf(SIGHUP);
}

}  // namespace lk::platform
