// The DOS machine as the program sees it: video memory, the keyboard buffer,
// the mouse, the timer tick, the speaker, on top of one Host. This is the
// shared logic of every platform; only the Host differs.
//
// Polling and idling: the program polls the keyboard and the mouse without
// waiting, as DOS programs do. A poll that finds nothing pending returns at once
// the first time within a tick; a second empty poll of the same kind within the
// same tick idles until input arrives or the next tick is due. So a busy main
// loop costs next to no CPU (and moves the headless virtual clock), while an
// explicit wait of n ticks still lasts exactly n ticks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine/host.h"
#include "platform/machine/screen.h"

namespace lk::platform {

// A tick is 65536 / 1193182 seconds; the count restarts at local midnight.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

std::uint32_t TickCountAt(double seconds_since_midnight);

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

  // Time of day.
  WallTime Now() { return host_.Now(); }
  double SecondsSinceMidnight() { return host_.Now().seconds; }
  std::string DateText();  // "mm-dd-yyyy"
  std::string TimeText();  // "hh:mm:ss"
  std::uint32_t Ticks() { return TickCountAt(host_.Now().seconds); }

  // Returns after n changes of the tick count. Without a tick handler it
  // wakes only for input until then, not at every tick.
  void WaitTicks(int n);
  // The same wait, ended early by the first input that arrives (taken into
  // the keyboard buffer and the mouse state); `changes` counts the changes
  // waited, at most n. Input at a tick change counts as before it: what is
  // done at that tick sees the input, as after a wait of exactly that long.
  enum class WaitEnd { kTicks, kInputAtTickChange, kInputWithinTick };
  WaitEnd WaitTicksUntilInput(int n, int& changes);
  // Waits the given time or until a key is waiting (the key stays unread);
  // returns whether a key came.
  bool WaitSecondsOrKey(double seconds);
  void WaitSeconds(double seconds);

  // A tone of the given length in ticks; the program waits for it.
  void Tone(int hertz, double ticks);

  // Called once for every tick the machine observes (the on-screen clock).
  void SetTickHandler(std::function<void()> handler) { tick_handler_ = std::move(handler); }

  // Sends the changed cells; done by every wait, exposed for hand-overs.
  void Present() { host_.Present(screen_); }
  // With kept_rows, the top rows of the screen stay above the child's output.
  // Keys still waiting in the buffer are dropped: they were typed for the
  // child.
  void ReleaseTerminal(int kept_rows = 0);
  void ReclaimTerminal();

 private:
  enum class PollKind { kKey, kMouse };
  // Takes input that is there; idles until input or the next tick when the
  // same kind of poll already came up empty in this tick.
  void Poll(PollKind kind);
  // Presents, waits up to `seconds` for input, takes it and observes ticks.
  // Returns whether input arrived.
  bool Pump(double seconds);
  void Take(std::vector<InputEvent>& events);
  void ObserveTicks();
  double SecondsToNextTick();
  void WaitUntilElapsed(double seconds, bool stop_at_key);

  Host& host_;
  Screen screen_;
  std::deque<std::string> keys_;
  std::deque<MouseState> mouse_changes_;
  MouseState mouse_;
  int mouse_shown_ = 0;
  std::function<void()> tick_handler_;
  std::uint32_t last_tick_ = 0;
  std::uint32_t empty_key_poll_tick_ = 0xFFFFFFFF;
  std::uint32_t empty_mouse_poll_tick_ = 0xFFFFFFFF;
};

}  // namespace lk::platform
