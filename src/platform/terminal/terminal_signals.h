// The terminal's guard against the ways a process ends or stops without
// unwinding. A handler for SIGINT, SIGTERM, SIGHUP, SIGQUIT, the other
// signals that end a process by default (USR1, USR2, ALRM, VTALRM, XCPU) and
// the crash signals (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS) gives the terminal
// back with one write of the prebuilt leave string and the saved terminal
// modes, then lets the signal take its default course, so the shell sees the
// real cause. SIGPIPE and SIGXFSZ are ignored by the whole process (see
// process_start.h), so a failed write reports itself instead. Ctrl-Z
// (SIGTSTP) gives the terminal back, stops, and on resuming takes it again.
// Resizes and resumes are told to the main loop through a self-pipe, which
// its poll() watches next to the tty; nothing else happens in the handlers.
//
// Signals that were ignored when the program started (nohup, a background
// job) stay ignored. While a child program owns the terminal, SIGINT and
// SIGQUIT are the child's business, as they are for system(3); the others
// end the program without touching the terminal. A normal exit through
// exit() is covered too.
//
// The state the handlers read has to be process-wide, since a handler is
// given nothing but the signal number; there is therefore at most one
// TerminalSignals at a time.
#pragma once

#include <termios.h>

#include <string_view>

namespace lk::platform {

struct SignalNotes {
  bool resized = false;
  bool resumed = false;
};

class TerminalSignals {
 public:
  // `leave` gives the terminal back and `enter` takes it again; `saved` are
  // the modes found at start, `raw` those the program runs in.
  TerminalSignals(int tty_fd, const termios& saved, const termios& raw, std::string_view leave,
                  std::string_view enter);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable when a note is waiting.
  int wake_fd() const;
  SignalNotes TakeNotes();
  // While released, the handlers leave the terminal alone.
  void SetReleased(bool released);
  // The handlers stop touching the terminal (it is being given back).
  void Deactivate();
  // Gives the terminal back as far as it is still there and ends the process
  // as a hang-up does.
  [[noreturn]] void HangUp();
  // Whether stopping would bring the sysop's shell back: Ctrl-Z was not
  // ignored at start, and the parent is a job-control shell, which runs each
  // job in a process group of its own in its session and continues it on
  // `fg`. A session leader, a child of a shell without job control or of
  // init would never be continued.
  bool CanStopForShell() const;
  // Stops the process as Ctrl-Z does and returns once it is continued. While
  // released, the terminal is the caller's business.
  void StopAsCtrlZ();
};

}  // namespace lk::platform
