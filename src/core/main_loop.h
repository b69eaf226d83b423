// The main loop of the main screen. It polls the menus, the keyboard and the
// mouse without waiting (the machine idles a poll that finds nothing twice in
// one tick, so the loop costs next to no CPU). Each pass's first reading of
// the mouse is where the loop rests: without input nothing changes before
// the idle deadline or midnight, so the machine sleeps there until then, the
// clock's next change or input. In every pass:
//
//   - a mouse movement re-arms the idle deadline;
//   - the mouse resting on row 25, column 1 starts the screen saver at once;
//   - a left click on the status line opens the menu help ("F1", columns 11
//     and 12), the hot-keys help ("F2", 31 and 32) or ends the program ("ESC",
//     61 to 63);
//   - a left click on row 20, columns 57 to 72, switches the memory panel off
//     while it is shown;
//   - the idle deadline passing starts the screen saver;
//   - a menu choice (by its shortcut key, Alt+letter or the mouse) runs its
//     action, then the deadline is re-armed, every file closed and the status
//     line painted again; keys that choose nothing are ignored and do not
//     postpone the saver;
//   - a right click asks whether to leave (text library line 59).
//
// A click is a new press (base/mouse_sample.h) at the place where it went
// down. The loop reads the mouse several times a pass, and a quick click can
// be taken by any of those readings, so each reading notes a press for the
// click steps: none is lost, and a button held down acts once.
//
// The idle deadline is counted from the time of day it was armed at, across
// midnight: a sysop who leaves at 23:50 with a 40-minute delay gets the saver
// at 00:30. A time of day that went back by less than half a day is the clock
// being set back (a time server, the end of summer time), not midnight: the
// idle time then counts from the armed time again, so the saver never starts
// at once for a clock that moved back a second.
#pragma once

#include <array>
#include <optional>

#include "base/actions.h"
#include "base/mouse_sample.h"

namespace lk::core {

struct Program;

struct MainLoopState {
  // IdleDeadline is IdleArmedAt + IdleDelay seconds, on a day that may have
  // restarted in between.
  double IdleArmedAt = 0;  // seconds since midnight
  int IdleDelay = 0;       // seconds
  MouseSample reference;   // as PollMouse last returned it into the reference
  MouseSample current;     // taken at the start of every pass
  // A left press, and whether a right press, that a reading of the loop took
  // and the click steps have not acted on yet.
  std::optional<MouseSample> left_press;
  bool right_press = false;
};

inline constexpr int kExitQuestionLine = 59;

// The deadline is now + the saver delay.
void ReArmIdleDeadline(Program& p, MainLoopState& state);
// Whether the saver delay has passed since the deadline was armed.
bool IdleDeadlinePassed(Program& p, const MainLoopState& state);

// One pass of the loop.
void MainLoopPass(Program& p, MainLoopState& state);

// Takes the waiting menu choice and runs its action.
void Dispatch(Program& p, MainLoopState& state);

// The end of the start-up and the loop; the program ends inside it.
[[noreturn]] void RunMainLoop(Program& p);

}  // namespace lk::core
