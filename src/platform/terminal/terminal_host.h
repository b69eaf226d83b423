// The real platform: the DOS machine's devices on a POSIX terminal. The host
// owns the terminal for its lifetime (RAII): it saves the terminal's modes,
// switches to raw input (signals such as Ctrl-C and Ctrl-Z still work), takes
// the alternate screen with mouse reporting, and gives everything back when it
// is destroyed, when a child program gets the terminal, and, through
// TerminalSignals, on the signals that end or stop the process.
//
// Output is the frame builder's: only the changed cells, in one write() per
// frame, nothing while nothing changed. Input is the key decoder's, fed from
// read(2); waiting is one poll(2) on the tty and the signal self-pipe with a
// time-out, so an idle program sleeps in the kernel (no busy waiting, no
// threads). A terminal that goes away (EOF or EIO on read, a failing write)
// ends the program as a hang-up does.
//
// LANTKIT_FULL_REPAINT=1 makes every present send every cell: the naive
// reference that the idle benchmark compares against.
#pragma once

#include <termios.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/machine/host.h"
#include "platform/terminal/bell_burst.h"
#include "platform/terminal/frame_builder.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_profile.h"
#include "platform/terminal/terminal_signals.h"

namespace lk::platform {

class TerminalHost : public Host {
 public:
  struct Options {
    int in_fd = 0;
    int out_fd = 1;
    TerminalEnvironment env;
    bool full_repaint = false;
    // Seconds on a steady clock; tests give their own.
    std::function<double()> monotonic;
  };

  // Takes the terminal over; nothing when it is not a terminal or terminfo
  // cannot drive it.
  static std::unique_ptr<TerminalHost> Open(const Options& options);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  WallTime Now() override;
  void Present(Screen& screen) override;
  void WaitForInput(double seconds, std::vector<InputEvent>& events) override;
  void Tone(int hertz, double seconds) override;
  void ReleaseTerminal() override;
  void ReclaimTerminal() override;
  void ShowRowsAfterRelease(const Screen& screen, int rows) override;
  bool SuspendForStoppedChild() override;
  bool Monochrome() const override { return profile_.caps.color == ColorMode::kMono; }

  const TerminalLayout& layout() const { return layout_; }

 private:
  TerminalHost(const Options& options, TerminalProfile profile, const termios& saved,
               const termios& raw);
  TerminalLayout QueryLayout() const;
  void TakeNotes();
  void ReadInput(double now, std::vector<InputEvent>& events);
  double Monotonic() const;
  void Deliver(std::vector<InputEvent>& decoded, std::vector<InputEvent>& events);
  void PollOnce(double until, std::vector<InputEvent>& events);
  void TakeForegroundBack();
  std::string ResetBelowChild() const;
  // Writes everything; a terminal that refuses is gone.
  void WriteAll(std::string_view bytes) noexcept;

  Options options_;
  TerminalProfile profile_;
  termios saved_;
  termios raw_;
  TerminalSignals signals_;
  KeyDecoder decoder_;
  TerminalShadow shadow_;
  // Kept from frame to frame: a screen that changes every step would
  // otherwise allocate and free its frame on every wake-up.
  std::string frame_;
  TerminalLayout layout_;
  MouseState pointer_;  // the mouse as last delivered, in screen cells
  // The last moment the input was seen with nothing unread: bytes read later
  // arrived after it, however late they are read.
  double quiet_at_ = 0;
  BellBurst bell_;
  bool notice_shown_ = false;
  bool repaint_due_ = false;
  bool released_ = false;
  bool foreground_at_release_ = false;
  bool leaving_ = false;
};

// The raw modes the program runs in: bytes as they are typed, no echo, no
// translation of CR, no flow control; signal keys stay on.
termios RawModes(const termios& saved);

}  // namespace lk::platform
