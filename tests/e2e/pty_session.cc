/*
 * Runs a program on a new pseudo-terminal and keeps what it prints twice, as raw bytes and as an
 * emulated screen. The waiting methods all go through WaitFor, which repeats Pump until its
 * condition holds, nothing more can come or the deadline passes. Output is read only during such a
 * wait, so in between a program that prints a lot can fill the terminal's buffer and block. A
 * session is over once both eof_ and status_ are set, and either may come first.
 */
#include "e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace lk::e2e {

namespace {

// A steady clock, so setting the system time does not move a deadline.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The modes a fresh pseudo-terminal starts with, to hand the child the same.
termios FreshModes() {
  int master = -1;
  int slave = -1;
  termios modes{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

// The pointers lead into the strings themselves, so `strings` must outlive the result and stay
// unchanged. The closing null is what execve needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::vector<std::string> XtermEnvironment(std::vector<std::string> extra) {
  std::vector<std::string> env = {
      "TERM=xterm-256color", "LANG=C.UTF-8", "HOME=/tmp",
      std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
  if (const char* asan = std::getenv("ASAN_OPTIONS"))
    env.push_back(std::string("ASAN_OPTIONS=") + asan);
  for (std::string& e : extra) env.push_back(std::move(e));
  return env;
}

PtySession::PtySession(const PtyOptions& options) : screen_(options.rows, options.cols) {
  initial_modes_ = FreshModes();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  std::vector<std::string> argv = {options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<std::string> envp = options.env;
  // Built before the fork, so the child has no memory to allocate between fork and execve.
  std::vector<char*> argv_p = Pointers(argv);
  std::vector<char*> envp_p = Pointers(envp);
  pid_ = forkpty(&master_, nullptr, &initial_modes_, &size);
  if (pid_ == 0) {
    const rlimit no_core{0, 0};  // a signal test leaves no core file behind
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.file_size_limit > 0) {
      const auto limit = static_cast<rlim_t>(options.file_size_limit);
      // With the hard limit equal to the soft one, an unprivileged program cannot raise it again.
      const rlimit r{limit, limit};
      setrlimit(RLIMIT_FSIZE, &r);
    }
    execve(options.program.c_str(), argv_p.data(), envp_p.data());
    // Reached only if execve failed. _exit skips the exit handlers and buffers copied from the
    // test process, and WaitExit then reports code 127.
    _exit(127);
  }
  // This descriptor becomes readable when the process ends, so one poll can wait for output and
  // exit together.
  if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

PtySession::~PtySession() {
  // Once status_ is set the process has been reaped and its number may belong to another, so it
  // must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
}

// A write may take only part of the bytes, hence the loop. On an error, as after CloseTerminal,
// the rest is dropped silently.
void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Rows and columns count from 1, and the report puts the column first: button 35 at row 25, column
// 1 goes out as ESC [<35;1;25M.
void PtySession::SendMouse(int button, int row, int col, bool press) {
  Send("\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) +
       (press ? "M" : "m"));
}

void PtySession::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The emulated screen changes first, so the repaint that the signal causes meets the new size.
  screen_.Resize(rows, cols);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

void PtySession::Signal(int sig) { kill(pid_, sig); }

void PtySession::CloseTerminal() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor from closing the descriptor again; eof_ makes Pump wait for the exit
  // alone.
  master_ = -1;
  eof_ = true;
}

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

void PtySession::Reap() {
  // A process can be reaped only once, so the first status is kept.
  if (status_) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
}

bool PtySession::Pump(int timeout_ms) {
  std::vector<pollfd> fds;
  // The terminal goes in first: the check of fds[0] below relies on it whenever eof_ is false.
  if (!eof_) fds.push_back({master_, POLLIN, 0});
  if (pidfd_ >= 0 && !status_) fds.push_back({pidfd_, POLLIN, 0});
  if (fds.empty()) {
    // Without a pidfd: the program closed the terminal, so it is ending.
    int status = 0;
    if (!status_ && waitpid(pid_, &status, 0) == pid_) status_ = status;
    return false;
  }
  const int n = poll(fds.data(), fds.size(), timeout_ms);
  if (n < 0 && errno != EINTR) return false;
  if (!eof_ && fds[0].revents != 0) {
    char buf[8192];
    const ssize_t got = read(master_, buf, sizeof buf);
    if (got > 0) {
      output_.append(buf, static_cast<std::size_t>(got));
      screen_.Write(std::string_view(buf, static_cast<std::size_t>(got)));
    } else if (!(got < 0 && errno == EINTR)) {
      eof_ = true;  // EIO: every slave end is closed, the program is gone
    }
  }
  Reap();
  // An exit alone does not end the reading, since the last output may still lie in the terminal's
  // buffer.
  return !(eof_ && status_);
}

bool PtySession::WaitFor(const std::function<bool()>& done, double deadline) {
  const double until = Now() + deadline;
  while (!done()) {
    const double left = until - Now();
    if (left <= 0) return false;
    // The added millisecond rounds up: with 0.4 ms left, poll gets 1 instead of 0 and does not
    // spin. The final done() counts output that arrived in the last round.
    if (!Pump(static_cast<int>(left * 1000) + 1)) return done();
  }
  return true;
}

bool PtySession::WaitForText(std::string_view utf8, double deadline) {
  return WaitFor([&] { return screen_.Contains(utf8); }, deadline);
}

std::optional<int> PtySession::WaitExit(double deadline) {
  // The result is not needed: if the process has ended but the terminal is still held open at the
  // deadline, its status is returned all the same.
  WaitFor([&] { return eof_ && status_.has_value(); }, deadline);
  return status_;
}

}  // namespace lk::e2e
