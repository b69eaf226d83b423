// The DOS machine as the program sees it: video memory, the keyboard buffer,
// the mouse, the timer tick, the speaker, on top of one Host. This is the
// shared logic of every platform; only the Host differs.
//
// Polling and idling: the program polls the keyboard and the mouse without
// waiting, as DOS programs do. A poll that finds nothing pending returns at once
// the first time within a tick; a second empty poll of the same kind within the
// same tick, with no key taken since the first, idles until input arrives or
// the next tick is due. So a busy main loop costs next to no CPU (and moves
// the headless virtual clock), while an explicit wait of n ticks still lasts
// exactly n ticks.
//
// Sleeping: the machine sleeps as long as nothing can change. A tick handler
// may say how many ticks pass before it next has work (the clock: its next
// redraw that changes what it shows); a polling loop may rest at one of its
// polls under a WakeHint, saying that nothing it shows or decides changes
// without input before a given moment. Rests and explicit waits sleep through
// the ticks in between, up to the earliest such moment, and on waking call
// the tick handler once for every tick that passed, each seeing its own tick,
// so every count stays exact: only ticks at which nothing happens are slept
// through instead of woken for. With SleepThroughTicks(false) the same
// program wakes for every tick, which the tests compare against.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/host.h"
#include "platform/machine/screen.h"

namespace lk::platform {

// A tick is 65536 / 1193182 seconds; the count restarts at local midnight.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
inline constexpr double kSecondsPerDay = 86400;

std::uint32_t TickCountAt(double seconds_since_midnight);

// The changes of the count from one reading to the next. Past midnight it
// restarts; a count that went back by less than half a day is a clock set
// back and counts as one change.
std::uint32_t TicksBetween(std::uint32_t before, std::uint32_t after);

// Ticks counted on past midnight (kTicksPerDay is the first tick of the next
// day): the tick that holds a moment of today or later, and when a tick starts.
std::uint64_t TickHolding(double seconds_since_midnight);
double TickStart(std::uint64_t tick);

class Machine;

// The place where a polling loop rests, around one poll of each pass that
// starts nothing: what the loop shows or decides cannot change without input
// before the given moment (seconds since today's midnight; past
// kSecondsPerDay is tomorrow). A poll in the scope that finds nothing pending
// sleeps until input, the tick handler's next work or the tick that holds
// the moment, even as the first empty poll of its tick; the loop's other
// polls then find their tick new and go on. While input waits or a mouse
// button is down, or once input arrives, the poll idles as any other. A
// dialog or menu that the loop opens outside the scope rests at its own.
// Without a moment, the loop has nothing of its own that falls due (a dialog,
// a list): only input, the tick handler's work or a new day wake it.
class WakeHint {
 public:
  WakeHint(Machine& machine, double seconds_since_midnight);
  explicit WakeHint(Machine& machine) : WakeHint(machine, kSecondsPerDay) {}
  ~WakeHint();
  WakeHint(const WakeHint&) = delete;
  WakeHint& operator=(const WakeHint&) = delete;

 private:
  Machine& machine_;
  bool had_previous_;
  double previous_;
};

class Machine {
 public:
  explicit Machine(Host& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host() { return host_; }
  Screen& screen() { return screen_; }

  // Keyboard: one key or "" when none is waiting.
  std::string InKey();
  // The next key without taking it, or "".
  std::string PeekKey();
  bool KeyWaiting() { return !PeekKey().empty(); }
  void FlushKeys() { keys_.clear(); }

  // Mouse: each call takes the next button change if one is queued, else the
  // latest position. Released buttons when no mouse reports arrive.
  MouseState PollMouse();
  bool MouseVisible() const { return mouse_shown_ > 0; }
  void ShowMouse() { mouse_shown_ = 1; }
  void HideMouse() { mouse_shown_ = 0; }
  void ResetMouse();
  // The wheel's notches since the last call (down positive), as a wheel
  // mouse driver counts them; screens that scroll read it where they read
  // the buttons.
  int TakeWheel();

  // Takes the input that has arrived, without waiting or idling, and says
  // whether any waits to be read: for a long step that looks between its
  // blocks whether to stop.
  bool InputArrived();
  // Whether a key is in the buffer, looking no further.
  bool KeyBuffered() const { return !keys_.empty(); }

  // Time of day.
  WallTime Now() { return host_.Now(); }
  double SecondsSinceMidnight() { return host_.Now().seconds; }
  std::string DateText();  // "mm-dd-yyyy"
  std::string TimeText();  // "hh:mm:ss"
  // While the tick handler runs, or says when it next has work, the count is
  // that of the tick it runs for, as a timer interrupt reads it: a sleep's
  // calls made up on waking each see their own tick.
  std::uint32_t Ticks() {
    return handled_tick_ ? *handled_tick_ : TickCountAt(host_.Now().seconds);
  }

  // Returns after n changes of the tick count.
  void WaitTicks(int n);
  // The same wait, ended early by the first input that arrives (taken into
  // the keyboard buffer and the mouse state); `changes` counts the changes
  // waited, at most n. Input at a tick change counts as before it: what is
  // done at that tick sees the input, as after a wait of exactly that long.
  enum class WaitEnd { kTicks, kInputAtTickChange, kInputWithinTick };
  WaitEnd WaitTicksUntilInput(int n, int& changes);
  // A loop that looks for input after every `step` ticks, sleeping while
  // nothing comes: waits whole steps, at most `most`, and returns after the
  // step in which input arrived, as the loop waking for every step would
  // have seen it; returns the steps waited. A button change still queued is
  // input the loop has yet to read: then only one step is waited.
  int WaitStepsUntilInput(int step, int most);
  // Waits the given time or until a key is waiting (the key stays unread);
  // returns whether a key came.
  bool WaitSecondsOrKey(double seconds);
  void WaitSeconds(double seconds);

  // A tone of the given length in ticks; the program waits for it.
  void Tone(int hertz, double ticks);

  // Called once for every tick the machine observes (the on-screen clock).
  // `ticks_until_work`, when given, says how many ticks from the last one
  // observed pass before the handler next changes anything (1: the next);
  // the machine asks it before every sleep and may sleep through the others.
  // Without it the machine wakes for every tick while the handler is set.
  void SetTickHandler(std::function<void()> handler,
                      std::function<std::uint32_t()> ticks_until_work = {});

  // Off: every idle and wait wakes at each tick, as a machine that cannot
  // sleep through ticks; the reference that shows sleeping changes nothing
  // but the number of wake-ups.
  void SleepThroughTicks(bool on) { sleep_through_ticks_ = on; }

  // Sends the changed cells; done by every wait, exposed for hand-overs.
  void Present() { host_.Present(screen_); }
  // With kept_rows, the top rows of the screen stay above the child's output.
  // Keys still waiting in the buffer are dropped: they were typed for the
  // child.
  void ReleaseTerminal(int kept_rows = 0);
  void ReclaimTerminal();
  // The child that has the terminal stopped: see Host::SuspendForStoppedChild.
  bool SuspendForStoppedChild() { return host_.SuspendForStoppedChild(); }

 private:
  friend class WakeHint;
  class HandlingTick;
  enum class PollKind { kKey, kMouse };
  // Takes input that is there; idles until input or the next tick when the
  // same kind of poll already came up empty in this tick with no key taken
  // since, or rests.
  void Poll(PollKind kind);
  // Presents, waits up to `seconds` for input, takes it and observes ticks;
  // returns how many ticks passed.
  std::uint32_t Pump(double seconds);
  void Take(std::vector<InputEvent>& events);
  std::uint32_t ObserveTicks();
  // Sleeps until `ticks` ticks have passed, or input came when asked to;
  // returns how many passed.
  std::uint32_t Sleep(std::uint32_t ticks, bool until_input);
  // Under a standing hint with no input to act on, a poll rests: sleeps to
  // the hinted tick, the handler's work or input.
  bool AtRestUnderHint() const;
  void Rest();
  std::uint32_t TicksToHandlerWork();
  // From now to the start of a tick counted from today's midnight, a hair
  // past it and never longer than the longest sleep.
  double SecondsUntil(std::uint64_t tick);
  void WaitUntilElapsed(double seconds, bool stop_at_key);

  Host& host_;
  Screen screen_;
  std::deque<std::string> keys_;
  std::deque<MouseState> mouse_changes_;
  MouseState mouse_;
  int mouse_shown_ = 0;
  int wheel_ = 0;
  // The notches were there at the last mouse reading: a loop that reads the
  // wheel takes them right after it, so at the next reading they are for no
  // one, and a screen without use for the wheel may rest again.
  bool wheel_seen_ = false;
  std::function<void()> tick_handler_;
  std::function<std::uint32_t()> ticks_until_work_;
  std::uint32_t last_tick_ = 0;
  std::uint64_t inputs_ = 0;      // input events taken from the host so far
  std::uint64_t keys_taken_ = 0;  // keys the program took so far
  std::optional<std::uint32_t> handled_tick_;
  // The innermost WakeHint's moment, until input arrives; the tick count when
  // it was given, so that a day that ends meanwhile voids it.
  std::optional<double> wake_hint_;
  std::uint32_t hint_given_at_ = 0;
  bool sleep_through_ticks_ = true;
  // The tick and the count of keys taken at the last poll of each kind that
  // found nothing.
  struct EmptyPoll {
    std::uint32_t tick = 0xFFFFFFFF;
    std::uint64_t keys_taken = 0;
    friend bool operator==(const EmptyPoll&, const EmptyPoll&) = default;
  };
  EmptyPoll empty_key_poll_;
  EmptyPoll empty_mouse_poll_;
  // The count of keys taken when a poll last went on for a waiting key: a
  // loop that takes keys goes through typed-ahead keys without idling, one
  // that leaves them waiting idles again from its next pass.
  std::uint64_t went_on_for_key_at_ = UINT64_MAX;
};

}  // namespace lk::platform
