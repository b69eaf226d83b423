// The device seam: what differs between the real terminal, plain output (no
// terminal) and the headless test platform. Everything shared (video memory,
// the keyboard buffer, tick observation, waits) lives in Machine on top of it;
// a Host only presents cells, delivers raw input, tells the time and rings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/screen.h"

namespace lk::platform {

// Local date and time of day; seconds since local midnight with fractions.
struct WallTime {
  int year = 2026;
  int month = 1;
  int day = 1;
  double seconds = 0;
};

// Mouse position in text cells (rows 1-25, columns 1-80) and its buttons.
struct MouseState {
  int row = 13;
  int col = 40;
  bool left = false;
  bool right = false;
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

// One unit of input: a key in DOS form, a new mouse state, or notches of the
// mouse wheel (towards the sysop, scrolling down, positive).
struct InputEvent {
  std::string key;
  std::optional<MouseState> mouse;
  int wheel = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  virtual WallTime Now() = 0;
  // Shows the screen as it now stands and clears its dirty ranges.
  virtual void Present(Screen& screen) = 0;
  // Waits up to `seconds` for input and appends what arrived; 0 only looks.
  virtual void WaitForInput(double seconds, std::vector<InputEvent>& events) = 0;
  // Starts a tone; the caller waits for its length.
  virtual void Tone(int hertz, double seconds) = 0;
  // Hands the terminal to a child program and takes it back.
  virtual void ReleaseTerminal() = 0;
  virtual void ReclaimTerminal() = 0;
  // Right after ReleaseTerminal: the terminal's own screen is cleared and
  // shows the top `rows` rows of the screen, with the cursor on the line
  // below them, for the child's output to follow (the DOS shell's banner).
  virtual void ShowRowsAfterRelease(const Screen& screen, int rows) {
    (void)screen;
    (void)rows;
  }
  // While released, the child has stopped and the terminal is this
  // program's again: give it back to the sysop's job-control shell and stop
  // as Ctrl-Z does; return once continued, with the terminal as the child
  // left it. False, touching nothing, where no shell could continue the
  // program: the caller then continues the child at once.
  virtual bool SuspendForStoppedChild() { return false; }
  // False when there is no terminal to talk to (plain mode).
  virtual bool Interactive() const { return true; }
  // In plain mode on a terminal that cannot be driven (an unknown TERM), why
  // not, for the sysop: "TERM=foo is not known to terminfo". Empty otherwise.
  virtual std::string NoTerminalCause() const { return {}; }
  // True when the terminal shows no colours (NO_COLOR, vt100): only bold and
  // reverse video tell cells apart, so highlights are drawn to differ in them.
  virtual bool Monochrome() const { return false; }
  // A report of a failure as one whole line, where a program without a
  // terminal reports it: on standard error, apart from the screen's lines.
  // On a terminal the screen itself says it, and this does nothing.
  virtual void ErrorLine(std::string_view line) { (void)line; }
};

}  // namespace lk::platform
