// The terminal's input bytes turned into DOS keys and mouse states. A terminal
// sends keys as byte strings: printable characters as themselves (UTF-8 on a
// UTF-8 terminal), Enter, Tab and Backspace as control bytes, and the extended
// keys as escape sequences that terminfo describes (with the common xterm and
// VT forms, CSI "ESC [" and SS3 "ESC O", as fallbacks). Mouse reports arrive
// in the SGR form "ESC [ < b ; x ; y M/m" or the older X10 form "ESC [ M b x y".
//
// The decoder is pure: bytes and the time they arrived go in, events come out,
// so the timing rules are table tests. The only timing rule is the Esc key's:
// a terminal sends Esc as a lone ESC byte, which is also the start of every
// sequence, so an ESC followed by nothing within the escape window is the Esc
// key, and ESC followed at once by a letter is Alt+letter. The window is the
// curses `ESCDELAY` convention (milliseconds), 100 ms by default: long enough
// that a sequence or an Alt+letter split by a network does not fall apart.
// It is timed from the arrival of the bytes, not from when they were read: a
// program busy for a while reads the rest of a sequence late, but the rest
// came in time. Anything that cannot be decoded (an unknown sequence, one
// broken off, a character outside code page 437) is dropped rather than
// delivered as keys the user never pressed.
//
// Work and memory stay linear in the input, whatever arrives: a pasted flood
// or a line noise of broken sequences. A sequence longer than any a terminal
// sends for a key or a mouse report cannot be one; it is dropped up to its
// final byte instead of being kept and scanned again on every read.
//
// Mouse states come out in terminal cells (1-based rows and columns, before
// any mapping onto the 80 x 25 screen); the decoder keeps the button state,
// since motion reports do not always carry it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/host.h"

namespace lk::platform {

// A key string of the terminal (from terminfo) and the DOS key it stands for.
struct KeyString {
  std::string bytes;
  std::string key;
};

// The terminfo capabilities that name the keys the program knows, with their
// PC scan codes.
struct TerminfoKey {
  const char* capability;
  int scan;
};
inline constexpr std::array<TerminfoKey, 21> kTerminfoKeys = {{
    {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},   {"kf6", 64},
    {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},  {"khome", 71}, {"kend", 79},
    {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83}, {"kcbt", 15},  {"kcuu1", 72},
    {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77},
}};

class KeyDecoder {
 public:
  // How long an ESC waits for the rest of a sequence before it is the Esc
  // key, unless ESCDELAY says otherwise.
  static constexpr double kDefaultEscapeWindow = 0.1;
  // The window an ESCDELAY value gives (whole milliseconds, 0 and up, as
  // curses reads it); the default for an unset or unreadable value.
  static double EscapeWindowFrom(std::string_view escdelay);
  // Longer than any key or mouse sequence: an SGR report from a terminal of
  // 9999 x 9999 cells is 18 bytes, a query reply rarely more than 30.
  static constexpr std::size_t kMaxSequence = 64;

  // `table` holds the terminal's own key strings; those not starting with ESC
  // are ignored, because a control byte keeps its plain meaning (some terminals
  // name ^H as their left arrow). Without UTF-8, input bytes above 127 are
  // taken as Latin-1.
  explicit KeyDecoder(std::vector<KeyString> table = {}, bool utf8 = true,
                      double escape_window = kDefaultEscapeWindow);

  // Decodes bytes that arrived at `now` (seconds on a steady clock).
  void Feed(std::string_view bytes, double now, std::vector<InputEvent>& out) {
    Feed(bytes, now, now, out);
  }
  // Decodes bytes read at `now` that arrived after `arrived_after`, the last
  // moment the input was seen empty: they continue what is pending unless
  // even that moment lies past its window.
  void Feed(std::string_view bytes, double arrived_after, double now, std::vector<InputEvent>& out);
  // Settles input that has waited past its time; `now` is a moment at which
  // no further bytes had arrived (after a wait that brought none).
  void Expire(double now, std::vector<InputEvent>& out);
  double escape_window() const { return escape_window_; }
  // When Expire next has work, or nothing while no input is waiting.
  std::optional<double> Deadline() const;
  // Forgets partial input and the buttons, after the terminal was away.
  void Reset();

 private:
  enum class Status { kDone, kNeedMore };
  struct Step {
    Status status = Status::kDone;
    std::size_t used = 0;
    std::optional<InputEvent> event;
  };
  static Step Done(std::size_t used, std::optional<InputEvent> event = std::nullopt) {
    return {Status::kDone, used, std::move(event)};
  }
  static Step NeedMore() { return {Status::kNeedMore, 0, std::nullopt}; }

  void Drain(bool timed_out, std::vector<InputEvent>& out);
  Step Next(std::string_view buf, bool timed_out);
  Step Escape(std::string_view buf, bool timed_out);
  Step FromTable(std::string_view buf, bool& may_extend) const;
  Step Csi(std::string_view buf);
  Step Ss3(std::string_view buf);
  Step X10Mouse(std::string_view buf);
  Step Character(std::string_view buf, bool timed_out) const;
  Step Overlong();
  Step SkipOverlong(std::string_view buf, bool timed_out);
  std::optional<InputEvent> Mouse(int code, int col, int row, bool release);

  std::vector<KeyString> table_;
  bool utf8_;
  double escape_window_;
  std::string pending_;
  double last_byte_at_ = 0;
  // The rest of an overlong sequence is being dropped, up to its final byte
  // or the first byte that cannot belong to it.
  bool skipping_ = false;
  bool left_ = false;
  bool right_ = false;
};

}  // namespace lk::platform
