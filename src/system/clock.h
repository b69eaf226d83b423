// The on-screen clock in the menu bar and the program's unit of waiting, the
// timer tick (1/18.2 second). The clock is not drawn by the main loop: while it
// is switched on, a handler runs on every timer tick the machine observes, and
// every `refresh` ticks it works out the time of day from the tick count with
// integer arithmetic only (half-ticks: 32771 an hour, 546 a minute, 9 a
// second, so it may differ from the wall clock by a second or so) and writes
// its characters straight into its own screen cells, nothing else.
//
// On a DOS machine the handler chained the timer interrupt, skipped drawing in
// graphics video modes and could wait for the horizontal retrace before each
// character. None of that has a meaning on this machine: the screen is always
// the 80 x 25 text screen, cell writes cannot flicker, and the machine calls one
// tick handler, so the write mode is kept only as configured state. The
// machine is told how many ticks pass before a redraw changes what the cells
// show, so that an idle program sleeps from one change of the time to the
// next instead of waking for every tick; the handler still counts every tick.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/machine.h"

namespace lk::system {

// The clock's state and the machine whose ticks drive it. The program holds
// one for its whole run.
struct Clock {
  explicit Clock(platform::Machine& m) : machine(m) {}
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  platform::Machine& machine;
  bool installed = false;
  // Hours at 0-1, ':' at 2, minutes 3-4, ':' at 5, seconds 6-7, suffix 8-9.
  std::array<char, 10> time_text = {'0', '0', ':', '0', '0', ':', '0', '0', 'x', 'm'};
  std::uint8_t width = 10;        // characters shown, from the first
  std::int16_t suffix_place = 8;  // 0-based place of "am"/"pm"; 0 = 24-hour
  bool seconds_shown = true;
  std::uint8_t refresh = 9;    // ticks between redraws
  std::uint8_t countdown = 0;  // ticks left until the next redraw
  std::uint8_t attribute = 7;
  std::uint8_t row = 1;
  std::uint8_t column = 0;  // 0 = right-aligned, resolved when switched on
  bool retrace_writes = false;
  // The cell of the first character, fixed when the clock is switched on.
  int screen_row = 1;
  int screen_col = 1;
};

// How the clock shows: the flags are "set" when not 0; a refresh outside
// 0..255 counts as 255 and 0 as the default of 9 ticks; row and column keep
// their low byte, and column 0 places the clock against the right edge.
struct ClockSetup {
  int hour24 = 0;
  int seconds = -1;
  int refresh_ticks = 9;
  int row = 1;
  int column = 0;
  int attribute = 7;
  int write_mode = 0;  // 0 waits for the retrace before each write
};

// Sets format, refresh, attribute, place and write mode; switches nothing.
// A change while the clock runs shows from its next redraw; the place only
// from the next switch-on.
void ConfigureClock(Clock& c, const ClockSetup& setup);

// The clock of the menu bar: row 1 from column 70, yellow on blue, redrawn
// every 9 ticks, in the 24-hour or 12-hour format and with or without seconds
// as the two settings say. Start-up and the clock settings both set it up so.
void ConfigureMenuBarClock(Clock& c, bool hour24, bool seconds);

// Non-zero: start the tick handler unless it runs. Zero: stop it if it runs
// and blank the clock's cells. Switching twice the same way does nothing.
void SwitchClock(Clock& c, int on);

// The work of one timer tick while the clock is switched on.
void ClockTick(Clock& c);

// Returns after n changes of the tick count (between n - 1 and n ticks).
void WaitTicks(Clock& c, int n);

// The attribute byte: fore in bits 0-3, back in 4-6, blink for fore 16..31.
std::uint8_t MakeAttribute(int fore, int back);

}  // namespace lk::system
