// The real program in a pseudo-terminal: build/lantkit started with a given
// environment and size, its output fed into an emulated terminal (libvterm),
// keys and SGR mouse reports sent as a terminal sends them. Waiting is for a
// condition on what the terminal shows, with a generous real-time deadline
// only so that a broken build fails instead of hanging; nothing is timed.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/vterm_screen.h"

namespace lk::e2e {

struct PtyOptions {
  std::vector<std::string> args;  // after the program name
  std::vector<std::string> env;   // the child's whole environment, "NAME=value"
  int rows = 25;
  int cols = 80;
  std::string program = LK_BINARY_DIR "/lantkit";
  long file_size_limit = 0;  // bytes the program may write into a file; 0: no limit
};

// An environment for a UTF-8 xterm with 256 colours, plus `extra`.
std::vector<std::string> XtermEnvironment(std::vector<std::string> extra = {});

class PtySession {
 public:
  static constexpr double kDeadline = 20;

  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view bytes);
  // An SGR mouse report: button 0 left, 2 right, 35 motion without buttons.
  void SendMouse(int button, int row, int col, bool press = true);
  void Resize(int rows, int cols);
  void Signal(int sig);
  // Closes the terminal's master side, as a terminal window that is closed
  // or a network connection that drops: the program is left with a hung-up
  // terminal.
  void CloseTerminal();
  pid_t pid() const { return pid_; }

  // Reads output until `done` holds, the program ends or the deadline
  // passes; returns whether `done` holds.
  bool WaitFor(const std::function<bool()>& done, double deadline = kDeadline);
  bool WaitForText(std::string_view utf8, double deadline = kDeadline);
  // Reads to the end and returns the wait status, or nothing at the deadline.
  std::optional<int> WaitExit(double deadline = kDeadline);

  const VtermScreen& screen() const { return screen_; }
  const std::string& output() const { return output_; }
  // The terminal modes now, and as they were before the program started.
  termios Modes() const;
  const termios& initial_modes() const { return initial_modes_; }

 private:
  // One round of reading with a time-out; false once nothing more can come.
  bool Pump(int timeout_ms);
  void Reap();

  int master_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  bool eof_ = false;
  std::optional<int> status_;
  termios initial_modes_{};
  VtermScreen screen_;
  std::string output_;
};

}  // namespace lk::e2e
