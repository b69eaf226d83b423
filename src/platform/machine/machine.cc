#include "platform/machine/machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lk::platform {

namespace {

// A paste can deliver many keys at once; beyond this they are dropped, as a
// full keyboard buffer drops them.
constexpr std::size_t kKeyBufferSize = 256;
// Ticks handled in one go after a long busy stretch; more add nothing, as the
// clock redraws at most once every 255 ticks.
constexpr std::uint32_t kMaxTicksObserved = 256;

}  // namespace

std::uint32_t TickCountAt(double seconds_since_midnight) {
  if (seconds_since_midnight <= 0) return 0;
  const auto ticks = static_cast<std::uint32_t>(seconds_since_midnight * kTicksPerSecond);
  return std::min(ticks, kTicksPerDay - 1);
}

Machine::Machine(Host& host) : host_(host) { last_tick_ = Ticks(); }

void Machine::Take(std::vector<InputEvent>& events) {
  for (InputEvent& e : events) {
    if (e.mouse) {
      const MouseState& m = *e.mouse;
      const MouseState& prev = mouse_changes_.empty() ? mouse_ : mouse_changes_.back();
      // Button changes are queued so a quick click is seen as press and
      // release; pure movement only updates the latest position.
      if (m.left != prev.left || m.right != prev.right) {
        mouse_changes_.push_back(m);
      } else if (!mouse_changes_.empty()) {
        mouse_changes_.back() = m;
      } else {
        mouse_ = m;
      }
    }
    if (!e.key.empty() && keys_.size() < kKeyBufferSize) keys_.push_back(std::move(e.key));
  }
  events.clear();
}

void Machine::ObserveTicks() {
  const std::uint32_t now = Ticks();
  if (now == last_tick_) return;
  const std::uint32_t elapsed = now > last_tick_ ? now - last_tick_ : 1;
  last_tick_ = now;
  if (!tick_handler_) return;
  for (std::uint32_t i = 0; i < std::min(elapsed, kMaxTicksObserved); ++i) tick_handler_();
}

double Machine::SecondsToNextTick() {
  const double now = SecondsSinceMidnight();
  const double next = (std::floor(now * kTicksPerSecond) + 1) / kTicksPerSecond;
  // A hair past the boundary, so rounding never leaves the count unchanged.
  return std::max(next - now, 0.0) + 1e-6;
}

bool Machine::Pump(double seconds) {
  host_.Present(screen_);
  std::vector<InputEvent> events;
  host_.WaitForInput(seconds, events);
  const bool input = !events.empty();
  Take(events);
  ObserveTicks();
  return input;
}

void Machine::Poll(PollKind kind) {
  Pump(0);
  const bool pending = kind == PollKind::kKey ? !keys_.empty() : !mouse_changes_.empty();
  if (pending) return;
  std::uint32_t& empty_tick =
      kind == PollKind::kKey ? empty_key_poll_tick_ : empty_mouse_poll_tick_;
  const std::uint32_t now = Ticks();
  if (empty_tick == now) {
    Pump(SecondsToNextTick());
  } else {
    empty_tick = now;
  }
}

std::string Machine::InKey() {
  if (keys_.empty()) Poll(PollKind::kKey);
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::string Machine::PeekKey() {
  if (keys_.empty()) Poll(PollKind::kKey);
  return keys_.empty() ? std::string{} : keys_.front();
}

MouseState Machine::PollMouse() {
  if (mouse_changes_.empty()) Poll(PollKind::kMouse);
  if (!mouse_changes_.empty()) {
    mouse_ = mouse_changes_.front();
    mouse_changes_.pop_front();
  }
  return mouse_;
}

void Machine::ResetMouse() {
  mouse_changes_.clear();
  mouse_ = MouseState{};
  mouse_shown_ = 0;
}

std::string Machine::DateText() {
  const WallTime t = host_.Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return buf;
}

std::string Machine::TimeText() {
  const auto s = static_cast<long>(host_.Now().seconds);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", (s / 3600) % 24, (s / 60) % 60, s % 60);
  return buf;
}

void Machine::WaitTicks(int n) {
  for (int left = n; left > 0;) {
    int changes = 0;
    WaitTicksUntilInput(left, changes);
    left -= changes;
  }
}

Machine::WaitEnd Machine::WaitTicksUntilInput(int n, int& changes) {
  std::uint32_t last = Ticks();
  changes = 0;
  while (changes < n) {
    // A tick handler needs every tick as it comes; without one the machine
    // sleeps through to the n-th change in one wait.
    const int beyond_next = tick_handler_ ? 0 : n - changes - 1;
    const int aim = changes + beyond_next + 1;
    const bool input = Pump(SecondsToNextTick() + beyond_next / kTicksPerSecond);
    const std::uint32_t now = Ticks();
    if (now != last) {
      // Past midnight the count restarts; that is one change.
      changes +=
          now > last ? static_cast<int>(std::min<std::uint32_t>(now - last, kMaxTicksObserved)) : 1;
      changes = std::min(changes, n);
      last = now;
    }
    // A wake-up before the change it slept for came after the last change.
    if (input) return changes >= aim ? WaitEnd::kInputAtTickChange : WaitEnd::kInputWithinTick;
  }
  return WaitEnd::kTicks;
}

void Machine::WaitUntilElapsed(double seconds, bool stop_at_key) {
  const double start = SecondsSinceMidnight();
  double waited = 0;
  while (waited < seconds && !(stop_at_key && !keys_.empty())) {
    Pump(std::min(seconds - waited, 1 / kTicksPerSecond));
    const double now = SecondsSinceMidnight();
    // Past midnight the time of day restarts; count what passed anyway.
    waited = now >= start ? now - start : waited + 1 / kTicksPerSecond;
  }
}

bool Machine::WaitSecondsOrKey(double seconds) {
  WaitUntilElapsed(seconds, true);
  return !keys_.empty();
}

void Machine::WaitSeconds(double seconds) { WaitUntilElapsed(seconds, false); }

void Machine::Tone(int hertz, double ticks) {
  const double seconds = std::max(ticks, 0.0) / kTicksPerSecond;
  host_.Tone(hertz, seconds);
  WaitSeconds(seconds);
}

void Machine::ReleaseTerminal(int kept_rows) {
  // Keys already read but not taken were typed ahead for the child (a
  // command for the shell); handed back afterwards they would act as the
  // program's own keys. The terminal cannot take them back, so they go.
  keys_.clear();
  host_.Present(screen_);
  host_.ReleaseTerminal();
  if (kept_rows > 0) host_.ShowRowsAfterRelease(screen_, kept_rows);
}

void Machine::ReclaimTerminal() {
  host_.ReclaimTerminal();
  screen_.MarkAllDirty();
  host_.Present(screen_);
}

}  // namespace lk::platform
