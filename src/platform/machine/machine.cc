#include "platform/machine/machine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace lk::platform {

namespace {

// A paste can deliver many keys at once; beyond this they are dropped, as a
// full keyboard buffer drops them.
constexpr std::size_t kKeyBufferSize = 256;
// Ticks handled in one go after a long busy stretch; more add nothing, as the
// clock redraws at most once every 255 ticks.
constexpr std::uint32_t kMaxTicksObserved = 256;
// The longest single sleep. An idle machine still reads the wall clock this
// often, so a clock set forward or a host resumed from suspend (which the
// sleep's own monotonic clock does not count) is seen soon after.
constexpr double kLongestSleep = 10;
// Past a tick's start, so that rounding never leaves the count unchanged.
constexpr double kPastBoundary = 1e-6;
constexpr std::uint32_t kNoWork = UINT32_MAX;

}  // namespace

std::uint32_t TickCountAt(double seconds_since_midnight) {
  if (seconds_since_midnight <= 0) return 0;
  const auto ticks = static_cast<std::uint32_t>(seconds_since_midnight * kTicksPerSecond);
  return std::min(ticks, kTicksPerDay - 1);
}

std::uint32_t TicksBetween(std::uint32_t before, std::uint32_t after) {
  if (after >= before) return after - before;
  if (before - after < kTicksPerDay / 2) return 1;
  return kTicksPerDay - before + after;
}

std::uint64_t TickHolding(double seconds_since_midnight) {
  if (seconds_since_midnight < kSecondsPerDay) return TickCountAt(seconds_since_midnight);
  // The day's last tick lasts until midnight, where the next day's count starts.
  const double tomorrow = (seconds_since_midnight - kSecondsPerDay) * kTicksPerSecond;
  return kTicksPerDay + static_cast<std::uint64_t>(std::min(tomorrow, 1e15));
}

double TickStart(std::uint64_t tick) {
  if (tick < kTicksPerDay) return static_cast<double>(tick) / kTicksPerSecond;
  return kSecondsPerDay + static_cast<double>(tick - kTicksPerDay) / kTicksPerSecond;
}

WakeHint::WakeHint(Machine& machine, double seconds_since_midnight)
    : machine_(machine),
      had_previous_(machine.wake_hint_.has_value()),
      previous_(machine.wake_hint_.value_or(0)) {
  machine_.wake_hint_ = seconds_since_midnight;
  machine_.hint_given_at_ = machine_.Ticks();
}

WakeHint::~WakeHint() {
  if (had_previous_) {
    machine_.wake_hint_ = previous_;
  } else {
    machine_.wake_hint_.reset();
  }
}

Machine::Machine(Host& host) : host_(host) { last_tick_ = Ticks(); }

void Machine::SetTickHandler(std::function<void()> handler,
                             std::function<std::uint32_t()> ticks_until_work) {
  tick_handler_ = std::move(handler);
  ticks_until_work_ = tick_handler_ ? std::move(ticks_until_work) : nullptr;
}

void Machine::Take(std::vector<InputEvent>& events) {
  // Input may change anything the hint's loop shows or decides.
  if (!events.empty()) wake_hint_.reset();
  inputs_ += events.size();
  for (InputEvent& e : events) {
    if (e.mouse) {
      const MouseState& m = *e.mouse;
      const auto buttons_differ = [](const MouseState& a, const MouseState& b) {
        return a.left != b.left || a.right != b.right;
      };
      const std::size_t queued = mouse_changes_.size();
      const MouseState& prev = queued == 0 ? mouse_ : mouse_changes_.back();
      const MouseState& before_prev = queued < 2 ? mouse_ : mouse_changes_[queued - 2];
      // Button changes are queued so a quick click is seen as press and
      // release; pure movement only updates the latest position. A change
      // keeps the cell it was made on: a drag read with it queues after it.
      if (buttons_differ(m, prev) || (queued != 0 && buttons_differ(prev, before_prev))) {
        mouse_changes_.push_back(m);
      } else if (queued != 0) {
        mouse_changes_.back() = m;
      } else {
        mouse_ = m;
      }
    }
    if (!e.key.empty() && keys_.size() < kKeyBufferSize) keys_.push_back(std::move(e.key));
    wheel_ += e.wheel;
  }
  events.clear();
}

// The tick handler runs, or is asked, with the count of its own tick.
class Machine::HandlingTick {
 public:
  HandlingTick(Machine& m, std::uint32_t tick) : m_(m) { m_.handled_tick_ = tick; }
  ~HandlingTick() { m_.handled_tick_.reset(); }
  HandlingTick(const HandlingTick&) = delete;
  HandlingTick& operator=(const HandlingTick&) = delete;

 private:
  Machine& m_;
};

std::uint32_t Machine::ObserveTicks() {
  const std::uint32_t now = Ticks();
  const std::uint32_t elapsed = TicksBetween(last_tick_, now);
  last_tick_ = now;
  if (!tick_handler_) return elapsed;
  // A sleep over several ticks ends in all their calls at once: the handler
  // counts ticks, and nothing was shown in between.
  const std::uint32_t calls = std::min(elapsed, kMaxTicksObserved);
  for (std::uint32_t i = 0; i < calls; ++i) {
    const std::uint32_t back = calls - 1 - i;
    const HandlingTick handling(*this, now >= back ? now - back : now + kTicksPerDay - back);
    tick_handler_();
  }
  return elapsed;
}

std::uint32_t Machine::TicksToHandlerWork() {
  if (!sleep_through_ticks_) return 1;
  if (!tick_handler_) return kNoWork;
  if (!ticks_until_work_) return 1;
  const HandlingTick handling(*this, last_tick_);
  return std::max(ticks_until_work_(), 1u);
}

bool Machine::AtRestUnderHint() const {
  // A waiting key or a held button is input the loop has still to act on;
  // a count below the one the hint was given at means a new day began.
  return wake_hint_ && keys_.empty() && mouse_changes_.empty() && !mouse_.left && !mouse_.right &&
         wheel_ == 0 && last_tick_ >= hint_given_at_;
}

void Machine::Rest() {
  const std::uint32_t began = last_tick_;
  const std::uint64_t hinted = TickHolding(*wake_hint_);
  std::uint32_t ticks = 1;
  if (hinted > began) {
    ticks = static_cast<std::uint32_t>(std::min<std::uint64_t>(hinted - began, kTicksPerDay));
  }
  ticks = std::min(ticks, TicksToHandlerWork());
  const std::uint32_t passed = Sleep(ticks, true);
  // Input that ends a rest over ticks finds the loop as waking for every tick
  // would have left it: with the passes of the ticks between made, so with
  // the polls of the tick it fell asleep in made again in this one.
  if (passed > 0 && passed < ticks) {
    for (EmptyPoll* poll : {&empty_key_poll_, &empty_mouse_poll_}) {
      if (poll->tick == began) poll->tick = last_tick_;
    }
  }
}

double Machine::SecondsUntil(std::uint64_t tick) {
  const double left = TickStart(tick) - SecondsSinceMidnight();
  return std::clamp(left, 0.0, kLongestSleep) + kPastBoundary;
}

std::uint32_t Machine::Pump(double seconds) {
  host_.Present(screen_);
  std::vector<InputEvent> events;
  host_.WaitForInput(seconds, events);
  Take(events);
  return ObserveTicks();
}

std::uint32_t Machine::Sleep(std::uint32_t ticks, bool until_input) {
  const std::uint64_t inputs = inputs_;
  std::uint32_t passed = 0;
  // Counted from the last observed tick, so that midnight on the way and
  // the longest single sleep change nothing.
  while (passed < ticks && !(until_input && inputs_ != inputs)) {
    passed += Pump(SecondsUntil(std::uint64_t{last_tick_} + (ticks - passed)));
  }
  return passed;
}

void Machine::Poll(PollKind kind) {
  Pump(0);
  const bool pending =
      kind == PollKind::kKey ? !keys_.empty() : !mouse_changes_.empty() || wheel_ != 0;
  if (pending) return;
  if (AtRestUnderHint()) {
    Rest();
    return;
  }
  EmptyPoll& last = kind == PollKind::kKey ? empty_key_poll_ : empty_mouse_poll_;
  const EmptyPoll now{Ticks(), keys_taken_};
  // A key taken since the last empty poll of this kind is what the loop is
  // about to act on (a page to draw): it goes on without idling.
  if (last != now) {
    last = now;
    return;
  }
  // So does a loop that took a key since it last went on for a waiting one:
  // it is working through typed-ahead keys.
  if (!keys_.empty() && went_on_for_key_at_ != keys_taken_) {
    went_on_for_key_at_ = keys_taken_;
    return;
  }
  Sleep(1, true);
}

std::string Machine::InKey() {
  if (keys_.empty()) Poll(PollKind::kKey);
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  ++keys_taken_;
  return key;
}

std::string Machine::PeekKey() {
  if (keys_.empty()) Poll(PollKind::kKey);
  return keys_.empty() ? std::string{} : keys_.front();
}

MouseState Machine::PollMouse() {
  if (std::exchange(wheel_seen_, false)) wheel_ = 0;
  if (mouse_changes_.empty()) Poll(PollKind::kMouse);
  if (!mouse_changes_.empty()) {
    mouse_ = mouse_changes_.front();
    mouse_changes_.pop_front();
  }
  wheel_seen_ = wheel_ != 0;
  return mouse_;
}

int Machine::TakeWheel() {
  const int notches = wheel_;
  wheel_ = 0;
  wheel_seen_ = false;
  return notches;
}

bool Machine::InputArrived() {
  Pump(0);
  return !keys_.empty() || !mouse_changes_.empty() || wheel_ != 0;
}

void Machine::ResetMouse() {
  mouse_changes_.clear();
  mouse_ = MouseState{};
  wheel_ = 0;
  wheel_seen_ = false;
  mouse_shown_ = 0;
}

namespace {

// Three fields zero-padded to their widths, written by hand: the saver shows
// the date and time on every step, and a formatted print was most of what
// making its line cost. A negative field (never from the host's clock) goes
// through the formatted print, which writes its sign as before.
std::string ThreeFields(long a, long b, long c, const std::array<int, 3>& widths, char separator,
                        const char* format) {
  if (a < 0 || b < 0 || c < 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
  }
  char buf[16];
  std::size_t at = 0;
  const std::array<long, 3> values = {a, b, c};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) buf[at++] = separator;
    long v = values[i];
    for (int d = widths[i] - 1; d >= 0; --d) {
      buf[at + static_cast<std::size_t>(d)] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    at += static_cast<std::size_t>(widths[i]);
  }
  return std::string(buf, at);
}

}  // namespace

std::string Machine::DateText() {
  const WallTime t = host_.Now();
  return ThreeFields(t.month % 100, t.day % 100, t.year % 10000, {2, 2, 4}, '-',
                     "%02ld-%02ld-%04ld");
}

std::string Machine::TimeText() {
  const auto s = static_cast<long>(host_.Now().seconds);
  return ThreeFields((s / 3600) % 24, (s / 60) % 60, s % 60, {2, 2, 2}, ':', "%02ld:%02ld:%02ld");
}

void Machine::WaitTicks(int n) {
  if (n <= 0) return;
  // Counted from the tick the wait starts in; ticks that passed before it
  // belong to the handler, not to the wait.
  ObserveTicks();
  auto left = static_cast<std::uint32_t>(n);
  while (left > 0) left -= std::min(left, Sleep(std::min(left, TicksToHandlerWork()), false));
}

Machine::WaitEnd Machine::WaitTicksUntilInput(int n, int& changes) {
  changes = 0;
  if (n <= 0) return WaitEnd::kTicks;
  ObserveTicks();
  const auto want = static_cast<std::uint32_t>(n);
  auto waited = 0u;
  while (waited < want) {
    const std::uint32_t aim = std::min(want - waited, TicksToHandlerWork());
    const std::uint64_t inputs = inputs_;
    const std::uint32_t passed = Sleep(aim, true);
    waited = std::min(waited + passed, want);
    changes = static_cast<int>(waited);
    // A wake-up before the change it slept for came after the last change.
    if (inputs_ != inputs) {
      return passed >= aim ? WaitEnd::kInputAtTickChange : WaitEnd::kInputWithinTick;
    }
  }
  return WaitEnd::kTicks;
}

int Machine::WaitStepsUntilInput(int step, int most) {
  if (step <= 0 || most <= 0) return 0;
  if (!mouse_changes_.empty()) most = 1;
  // Waited in pieces, so that steps times ticks never overflows.
  constexpr int kPieceTicks = 1 << 20;
  int steps = 0;
  while (steps < most) {
    const int piece = std::min(most - steps, std::max(kPieceTicks / step, 1));
    int changes = 0;
    const WaitEnd end = WaitTicksUntilInput(piece * step, changes);
    if (end == WaitEnd::kTicks) {
      steps += piece;
      continue;
    }
    // Input at a change counts as before it; within a tick, as after it.
    const int in_step = end == WaitEnd::kInputAtTickChange
                            ? std::max((changes + step - 1) / step, 1)
                            : changes / step + 1;
    WaitTicks(in_step * step - changes);
    return steps + in_step;
  }
  return steps;
}

void Machine::WaitUntilElapsed(double seconds, bool stop_at_key) {
  const double start = SecondsSinceMidnight();
  double before = start;
  double restarts = 0;  // what the time of day lost by starting again
  double waited = 0;
  while (waited < seconds && !(stop_at_key && !keys_.empty())) {
    const std::uint64_t work = std::uint64_t{last_tick_} + TicksToHandlerWork();
    Pump(std::min(seconds - waited, SecondsUntil(work)));
    const double now = SecondsSinceMidnight();
    // Past midnight the day starts again; a clock set back adds nothing.
    if (now < before) restarts += before - now > kSecondsPerDay / 2 ? kSecondsPerDay : before - now;
    before = now;
    waited = now + restarts - start;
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
