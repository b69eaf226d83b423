#include "platform/terminal/terminal_host.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/terminal/wall_clock.h"

namespace lk::platform {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kFrameKept = 4096;

// Rounds up, so that a poll does not end just short of its deadline and leave the loop spinning on
// zero time-outs: 0.0121 s is 12.1 ms and becomes 13. Longer waits are cut to 60 s; WaitForInput
// polls again for the rest.
int Milliseconds(double seconds) {
  if (seconds <= 0) return 0;
  return static_cast<int>(std::min(std::ceil(seconds * 1000), 60'000.0));
}

}  // namespace

termios RawModes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::unique_ptr<TerminalHost> TerminalHost::Open(const Options& options) {
  if (!isatty(options.in_fd) || !isatty(options.out_fd)) return nullptr;
  termios saved{};
  if (tcgetattr(options.in_fd, &saved) != 0) return nullptr;
  std::optional<TerminalProfile> profile = LoadTerminalProfile(options.env, options.out_fd);
  if (!profile) return nullptr;
  const termios raw = RawModes(saved);
  return std::unique_ptr<TerminalHost>(new TerminalHost(options, std::move(*profile), saved, raw));
}

TerminalHost::TerminalHost(const Options& options, TerminalProfile profile, const termios& saved,
                           const termios& raw)
    : options_(options),
      profile_(std::move(profile)),
      saved_(saved),
      raw_(raw),
      signals_(options.in_fd, saved_, raw_, profile_.leave, profile_.enter),
      decoder_(profile_.keys, profile_.caps.utf8,
               KeyDecoder::EscapeWindowFrom(options_.env.escdelay)),
      layout_(QueryLayout()) {
  quiet_at_ = Monotonic();
  tcsetattr(options_.in_fd, TCSANOW, &raw_);
  WriteAll(profile_.enter);
}

TerminalHost::~TerminalHost() {
  // From here a failing write only ends WriteAll; it no longer calls HangUp in the middle of the
  // clean-up.
  leaving_ = true;
  signals_.Deactivate();
  if (!released_) {
    WriteAll(profile_.leave);
    tcsetattr(options_.in_fd, TCSANOW, &saved_);
  }
}

TerminalLayout TerminalHost::QueryLayout() const {
  winsize ws{};
  // A tty may report a size of 0 by 0; then terminfo's numbers serve, and the program's own screen
  // size where those are 0 too.
  if (ioctl(options_.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    return TerminalLayout(ws.ws_row, ws.ws_col);
  }
  return TerminalLayout(profile_.rows > 0 ? profile_.rows : kScreenRows,
                        profile_.cols > 0 ? profile_.cols : kScreenCols);
}

WallTime TerminalHost::Now() { return LocalTimeAt(EpochSeconds()); }

void TerminalHost::Present(Screen& screen) {
  if (released_) return;
  repaint_due_ = false;
  if (layout_.fit() == TerminalLayout::Fit::kTooSmall) {
    if (!notice_shown_) WriteAll(BuildNotice(profile_.caps, layout_));
    notice_shown_ = true;
    shadow_.Forget();
    screen.ClearDirty();
    return;
  }
  notice_shown_ = false;
  if (options_.full_repaint) shadow_.ForgetCells();
  frame_.clear();
  BuildFrame(shadow_, screen, profile_.caps, layout_, frame_);
  screen.ClearDirty();
  WriteAll(frame_);
  // A whole repaint's room is not kept for the small frames that follow.
  if (frame_.capacity() > kFrameKept) std::string().swap(frame_);
}

double TerminalHost::Monotonic() const {
  return options_.monotonic ? options_.monotonic() : MonotonicSeconds();
}

void TerminalHost::WaitForInput(double seconds, std::vector<InputEvent>& events) {
  const double until = Monotonic() + std::max(seconds, 0.0);
  const std::size_t before = events.size();
  do {
    PollOnce(until, events);
  } while (events.size() == before && Monotonic() < until && !repaint_due_);
}

// One poll: input read and decoded, Esc settled when its time has come, and a
// resize or resume noted. The caller's loop ends on events, on the deadline,
// or when the screen must be painted again, which the next present does.
void TerminalHost::PollOnce(double until, std::vector<InputEvent>& events) {
  double now = Monotonic();
  double limit = until;
  if (const auto deadline = decoder_.Deadline()) limit = std::min(limit, *deadline);
  pollfd fds[2] = {{options_.in_fd, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  const int n = poll(fds, signals_.wake_fd() >= 0 ? 2 : 1, Milliseconds(limit - now));
  now = Monotonic();
  if (n < 0 && errno != EINTR) signals_.HangUp();
  if (n >= 0 && fds[0].revents == 0) quiet_at_ = now;
  if (n > 0 && (fds[1].revents & POLLIN)) TakeNotes();
  if (n > 0 && fds[0].revents != 0) ReadInput(now, events);
  // Only a moment at which nothing unread was there can settle an Esc: a
  // sequence's rest that waits unread came within its window.
  std::vector<InputEvent> decoded;
  decoder_.Expire(quiet_at_, decoded);
  Deliver(decoded, events);
}

void TerminalHost::TakeNotes() {
  const SignalNotes notes = signals_.TakeNotes();
  if (!notes.resized && !notes.resumed) return;
  layout_ = QueryLayout();
  shadow_.Forget();
  notice_shown_ = false;
  repaint_due_ = true;
  if (notes.resumed) decoder_.Reset();
}

void TerminalHost::ReadInput(double now, std::vector<InputEvent>& events) {
  char buf[kReadChunk];
  const ssize_t n = read(options_.in_fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) signals_.HangUp();  // end of file or EIO: the terminal is gone
  std::vector<InputEvent> decoded;
  decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), quiet_at_, now, decoded);
  // A read that did not fill the buffer took everything there was.
  if (static_cast<std::size_t>(n) < sizeof buf) quiet_at_ = now;
  Deliver(decoded, events);
}

void TerminalHost::Deliver(std::vector<InputEvent>& decoded, std::vector<InputEvent>& events) {
  for (InputEvent& e : decoded) {
    if (e.mouse) {
      const std::optional<MouseState> seen = layout_.PointerAt(*e.mouse, pointer_);
      if (!seen) continue;  // no screen to point at while the notice shows
      e.mouse = pointer_ = *seen;
    }
    events.push_back(std::move(e));
  }
}

void TerminalHost::Tone(int hertz, double seconds) {
  if (hertz <= 0 || released_) return;
  if (bell_.Ring(Monotonic(), seconds)) WriteAll(profile_.ring);
}

void TerminalHost::ReleaseTerminal() {
  if (released_) return;
  WriteAll(profile_.leave);
  tcsetattr(options_.in_fd, TCSANOW, &saved_);
  signals_.SetReleased(true);
  released_ = true;
  foreground_at_release_ = tcgetpgrp(options_.in_fd) == getpgrp();
}

void TerminalHost::ShowRowsAfterRelease(const Screen& screen, int rows) {
  if (released_) WriteAll(BuildKeptRows(screen, rows, profile_.caps, layout_));
}

// A shell with job control gives the terminal to its own process groups and
// hands it back when it exits; one that was killed never does, and a
// background process that touches its terminal is stopped.
void TerminalHost::TakeForegroundBack() {
  if (!foreground_at_release_ || tcgetpgrp(options_.in_fd) == getpgrp()) return;
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t old;
  // tcsetpgrp from a background process raises SIGTTOU, which by default stops the process; while
  // the signal is blocked, the call goes through.
  pthread_sigmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(options_.in_fd, getpgrp());
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalHost::ReclaimTerminal() {
  if (!released_) return;
  TakeForegroundBack();
  released_ = false;
  signals_.SetReleased(false);
  tcsetattr(options_.in_fd, TCSANOW, &raw_);
  WriteAll(ResetBelowChild() + profile_.enter);
  signals_.TakeNotes();
  layout_ = QueryLayout();
  shadow_.Forget();
  notice_shown_ = false;
  decoder_.Reset();
  quiet_at_ = Monotonic();
}

// The reset sends the cursor home, over the child's text, where the next
// words on the terminal's own screen would land (a stopped job's report,
// the program's last words, which the alternate screen's switch keeps the
// place for): they go on a fresh line below the child's text instead.
std::string TerminalHost::ResetBelowChild() const {
  return profile_.reset + MoveTo(QueryLayout().rows(), 1) + "\r\n";
}

// The child's process group has been stopped and the terminal's foreground
// given to this one. The sysop's shell gets its prompt back in a sane
// terminal: the modes found at start and the child's leftovers reset.
// Continued, the program is in the foreground again and puts back the
// child's own modes, which a continued child expects to find.
bool TerminalHost::SuspendForStoppedChild() {
  if (!released_ || !signals_.CanStopForShell()) return false;
  termios child{};
  const bool have_child = tcgetattr(options_.in_fd, &child) == 0;
  tcsetattr(options_.in_fd, TCSANOW, &saved_);
  WriteAll(ResetBelowChild());
  signals_.StopAsCtrlZ();
  // From the background (`bg`) this stops the program until `fg`.
  if (have_child) tcsetattr(options_.in_fd, TCSANOW, &child);
  return true;
}

void TerminalHost::WriteAll(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = write(options_.out_fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // A non-blocking terminal is full: wait up to a second for room, then try the remaining
      // bytes again.
      pollfd out{options_.out_fd, POLLOUT, 0};
      poll(&out, 1, 1000);
    } else {
      if (!leaving_) signals_.HangUp();
      return;
    }
  }
}

}  // namespace lk::platform
