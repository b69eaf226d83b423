/*
 * A simulated clock in microseconds and a queue of scripted input stand in for real time, keyboard
 * and mouse. Key, mouse and wheel calls add events at the back; WaitForInput takes them from the
 * front and moves the clock through Advance instead of sleeping. Tones, and frames when asked for,
 * are recorded.
 */
#include "platform/machine/headless_host.h"

#include <algorithm>
#include <cmath>

namespace lk::platform {

namespace {

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

std::int64_t ToMicros(const WallTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kMicrosPerDay +
         static_cast<std::int64_t>(std::llround(t.seconds * 1e6));
}

}  // namespace

// Years are counted from March, which puts the leap day last. For 1970-01-01, y is 1969, era 4,
// yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives day 0.
std::int64_t DaysFromCivil(int year, int month, int day) {
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<int>(days - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400) + (month <= 2 ? 1 : 0);
}

HeadlessHost::HeadlessHost(WallTime start)
    : start_us_(ToMicros(start)), now_us_(start_us_), idle_since_us_(start_us_) {}

// Leaves start_us_ alone, so the times given to KeyAt, MouseAt and WheelAt still count from the
// original start.
void HeadlessHost::SetTime(WallTime t) {
  now_us_ = ToMicros(t);
  idle_since_us_ = now_us_;
}

WallTime HeadlessHost::Now() {
  WallTime t;
  const std::int64_t days = now_us_ / kMicrosPerDay;
  CivilFromDays(days, t.year, t.month, t.day);
  t.seconds = static_cast<double>(now_us_ - days * kMicrosPerDay) / 1e6;
  return t;
}

void HeadlessHost::Key(std::string key) { script_.push_back({std::nullopt, {std::move(key), {}}}); }

void HeadlessHost::Type(std::string_view text) {
  for (char c : text) Key(std::string(1, c));
}

void HeadlessHost::KeyAt(double at, std::string key) {
  script_.push_back({start_us_ + std::llround(at * 1e6), {std::move(key), {}}});
}

void HeadlessHost::Mouse(int row, int col, bool left, bool right) {
  script_.push_back({std::nullopt, {{}, MouseState{row, col, left, right}}});
}

void HeadlessHost::MouseAt(double at, int row, int col, bool left, bool right) {
  script_.push_back({start_us_ + std::llround(at * 1e6), {{}, MouseState{row, col, left, right}}});
}

// Press and release are separate untimed events, so two calls of WaitForInput deliver them.
void HeadlessHost::Click(int row, int col) {
  Mouse(row, col, true, false);
  Mouse(row, col, false, false);
}

void HeadlessHost::RightClick(int row, int col) {
  Mouse(row, col, false, true);
  Mouse(row, col, false, false);
}

void HeadlessHost::Wheel(int notches) {
  script_.push_back({std::nullopt, {{}, std::nullopt, notches}});
}

void HeadlessHost::WheelAt(double at, int notches) {
  script_.push_back({start_us_ + std::llround(at * 1e6), {{}, std::nullopt, notches}});
}

void HeadlessHost::Present(Screen& screen) {
  ++presents_;
  if (record_frames_ && (frames_.empty() || frames_.back().cells != screen.Cells())) {
    frames_.push_back({Elapsed(), screen.Cells()});
  }
  screen.ClearDirty();
}

void HeadlessHost::Advance(std::int64_t us) {
  now_us_ += std::max<std::int64_t>(us, 0);
  // Ends a run that would wait forever: time counts as idle only once the script is empty.
  if (script_.empty() && now_us_ - idle_since_us_ > std::llround(idle_limit_ * 1e6)) {
    throw HeadlessIdle();
  }
}

void HeadlessHost::WaitForInput(double seconds, std::vector<InputEvent>& events) {
  // Untimed events come one per call and take no time. Only the front is looked at, so a timed
  // event holds back everything queued behind it.
  if (!script_.empty() && !script_.front().at_us) {
    events.push_back(std::move(script_.front().event));
    script_.pop_front();
    idle_since_us_ = now_us_;
    return;
  }
  // Rounded up, so even the shortest positive wait moves the clock by a microsecond.
  const auto wait_us = static_cast<std::int64_t>(std::ceil(std::max(seconds, 0.0) * 1e6));
  if (wait_us > 0) ++sleeps_;
  if (!script_.empty() && script_.front().at_us) {
    const std::int64_t due = *script_.front().at_us;
    // At 2.0 s with a wait of 0.5 s, an event due at 2.3 s moves the clock by 0.3 s only. An
    // overdue one moves it by nothing, as Advance takes negative steps as zero.
    if (due <= now_us_ + wait_us) {
      Advance(due - now_us_);
      while (!script_.empty() && script_.front().at_us && *script_.front().at_us <= now_us_) {
        events.push_back(std::move(script_.front().event));
        script_.pop_front();
      }
      idle_since_us_ = now_us_;
      return;
    }
  }
  Advance(wait_us);
}

void HeadlessHost::Tone(int hertz, double seconds) {
  tones_.push_back({hertz, seconds, Elapsed()});
}

}  // namespace lk::platform
