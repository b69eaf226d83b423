// The headless platform: the same devices in memory, for tests. Input is a
// script of keys and mouse events, each delivered when the program next polls
// or waits for input, or at a given virtual time. Time is a virtual clock that
// moves only while the program waits or idles with nothing pending, so a
// 200-second retry sequence or a 5-minute idle time-out runs in milliseconds.
// Tones are recorded; the screen is read back from the Machine's video memory.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/host.h"

namespace lk::platform {

// Thrown when the program waits on with nothing left in the script for longer
// than the idle limit: a test that forgot to end the program stops instead of
// hanging.
struct HeadlessIdle : std::exception {
  const char* what() const noexcept override { return "headless script exhausted"; }
};

struct ToneRecord {
  int hertz;
  double seconds;
  double at;  // virtual seconds since the start
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(WallTime start = {2026, 12, 22, 10 * 3600.0});

  // Script. Untimed items go out one per poll, in order; timed items when the
  // virtual clock reaches them (seconds since the start).
  void Key(std::string key);
  void Type(std::string_view text);  // one key per character
  void KeyAt(double at, std::string key);
  void Mouse(int row, int col, bool left = false, bool right = false);
  void MouseAt(double at, int row, int col, bool left = false, bool right = false);
  void Click(int row, int col);       // press and release of the left button
  void RightClick(int row, int col);  // press and release of the right button
  void Wheel(int notches);            // down positive
  void WheelAt(double at, int notches);
  bool ScriptDone() const { return script_.empty(); }

  void SetIdleLimit(double seconds) { idle_limit_ = seconds; }
  void SetTime(WallTime t);
  double Elapsed() const { return static_cast<double>(now_us_ - start_us_) / 1e6; }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  int presents() const { return presents_; }
  // Waits that would block a real host: those given time while no untimed
  // input was queued. On a terminal each is one wake-up of the process.
  int sleeps() const { return sleeps_; }
  // From the call on, every change of the screen as a terminal would show it,
  // with its virtual time: the history that waking less must leave alone.
  struct Frame {
    double at;
    CellArray cells;
    friend bool operator==(const Frame&, const Frame&) = default;
  };
  void RecordFrames() { record_frames_ = true; }
  const std::vector<Frame>& frames() const { return frames_; }
  int releases() const { return releases_; }
  int reclaims() const { return reclaims_; }
  // The rows kept above the child's output at the last release, 0 for none.
  int kept_rows() const { return kept_rows_; }

  WallTime Now() override;
  void Present(Screen& screen) override;
  void WaitForInput(double seconds, std::vector<InputEvent>& events) override;
  void Tone(int hertz, double seconds) override;
  void ReleaseTerminal() override {
    ++releases_;
    kept_rows_ = 0;
  }
  void ShowRowsAfterRelease(const Screen&, int rows) override { kept_rows_ = rows; }
  void ReclaimTerminal() override { ++reclaims_; }
  // A stopped child is handed on only while the terminal is away.
  bool SuspendForStoppedChild() override {
    if (releases_ == reclaims_) return false;
    ++suspends_;
    return true;
  }
  int suspends() const { return suspends_; }
  // Stands in for plain mode: no terminal, nobody to answer.
  void SetInteractive(bool interactive) { interactive_ = interactive; }
  bool Interactive() const override { return interactive_; }
  void SetNoTerminalCause(std::string cause) { no_terminal_cause_ = std::move(cause); }
  std::string NoTerminalCause() const override { return no_terminal_cause_; }
  void ErrorLine(std::string_view line) override { error_lines_.emplace_back(line); }
  const std::vector<std::string>& error_lines() const { return error_lines_; }

 private:
  struct Item {
    std::optional<std::int64_t> at_us;
    InputEvent event;
  };
  void Advance(std::int64_t us);

  std::deque<Item> script_;
  std::int64_t start_us_;
  std::int64_t now_us_;
  std::int64_t idle_since_us_;
  double idle_limit_ = 3600;
  std::vector<ToneRecord> tones_;
  int presents_ = 0;
  int sleeps_ = 0;
  bool record_frames_ = false;
  std::vector<Frame> frames_;
  int releases_ = 0;
  int reclaims_ = 0;
  int suspends_ = 0;
  int kept_rows_ = 0;
  std::vector<std::string> error_lines_;
  std::string no_terminal_cause_;
  bool interactive_ = true;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace lk::platform
