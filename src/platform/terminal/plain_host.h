// The platform without a terminal (cron, a pipe): what the program prints as
// teletype text comes out as plain text lines, with no escape sequences, and
// nothing waits. A row is written out, its blanks trimmed at both ends, when a
// line end ends it, when the cursor leaves it after text was printed there,
// when the text area is cleared, and, for a row still pending, at the end.
// Direct cell writes (frames, the clock) are not text and are not written.
//
// Time is the real time of day plus an offset that jumps by every wait, so a
// wait of two seconds is over at once but the clock reads two seconds later.
// A wait for a key ends as if it timed out: there are no keys. Lines are
// UTF-8 glyphs where the locale is UTF-8, ASCII stand-ins elsewhere.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine/host.h"
#include "platform/machine/screen.h"

namespace lk::platform {

class PlainHost : public Host {
 public:
  using LineSink = std::function<void(std::string_view line)>;
  using Clock = std::function<double()>;  // seconds since 1970

  // Lines go to `sink` without their line end.
  PlainHost(LineSink sink, bool utf8, Clock clock);
  ~PlainHost() override;
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

  // Where ErrorLine's reports go, without their line end; none: nowhere.
  void SetErrorSink(LineSink sink) { error_sink_ = std::move(sink); }

  void SetNoTerminalCause(std::string cause) { no_terminal_cause_ = std::move(cause); }
  std::string NoTerminalCause() const override { return no_terminal_cause_; }

  // Follows the screen's teletype output until Finish.
  void Attach(Screen& screen);
  // Writes the pending row and stops following the screen.
  void Finish();

  WallTime Now() override;
  void Present(Screen& screen) override { screen.ClearDirty(); }
  void WaitForInput(double seconds, std::vector<InputEvent>& events) override;
  void Tone(int, double) override {}
  void ReleaseTerminal() override {}
  void ReclaimTerminal() override {}
  bool Interactive() const override { return false; }
  // The pending row goes out first, so the two streams keep their order
  // where both lead to one file.
  void ErrorLine(std::string_view line) override;

 private:
  void OnTeletype(TeletypeEvent event, int row);
  void WritePending();
  std::string Line(int row) const;

  LineSink sink_;
  LineSink error_sink_;
  std::string no_terminal_cause_;
  // Each cell byte's text, worked out once: a plain-mode run writes a row
  // or two for every file it touches.
  std::array<std::string, 256> glyphs_;
  std::size_t longest_glyph_ = 0;
  Clock clock_;
  double offset_ = 0;
  Screen* screen_ = nullptr;
  int pending_row_ = 0;  // a row printed on and not yet written
  std::string pending_text_;
};

}  // namespace lk::platform
