#include "system/clock.h"

#include "platform/machine/colors.h"
#include "platform/machine/screen.h"

namespace lk::system {

namespace {

// Half-ticks per hour, minute and second as the tick arithmetic counts them.
constexpr std::uint32_t kHalfTicksPerHour = 32771;
constexpr std::uint32_t kHalfTicksPerMinute = 546;
constexpr std::uint32_t kHalfTicksPerSecond = 9;
constexpr int kDefaultRefresh = 9;
constexpr int kLongestRefresh = 255;
// How far the machine is told to sleep at most: a minute of redraws at the
// program's refresh, more than the machine sleeps in one go.
constexpr int kRedrawsLookedAhead = 256;

constexpr int kMenuBarClockRefresh = 9;
constexpr int kMenuBarClockRow = 1;
constexpr int kMenuBarClockColumn = 70;

std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

void PutTwoDigits(Clock& c, std::size_t at, std::uint32_t value) {
  c.time_text[at] = static_cast<char>('0' + value / 10 % 10);
  c.time_text[at + 1] = static_cast<char>('0' + value % 10);
}

// The clock writes a run of cells as video memory lies: row after row, so a
// place near the right edge continues on the next row; cells off the screen
// are not written.
void PutCells(platform::Screen& screen, const Clock& c, bool blank) {
  const int start = (c.screen_row - 1) * platform::kScreenCols + (c.screen_col - 1);
  for (int i = 0; i < c.width; ++i) {
    const int cell = start + i;
    if (cell < 0 || cell >= platform::kScreenRows * platform::kScreenCols) continue;
    const char ch = blank ? ' ' : c.time_text[static_cast<std::size_t>(i)];
    screen.Put(cell / platform::kScreenCols + 1, cell % platform::kScreenCols + 1,
               static_cast<std::uint8_t>(ch), c.attribute);
  }
}

// Fills the time text from the tick count since midnight.
void ComputeTime(Clock& c, std::uint32_t ticks) {
  // The 12-hour format without seconds writes its suffix over the second
  // colon; put the colons back each time, or a later format with seconds
  // would show the old suffix letter between minutes and seconds.
  c.time_text[2] = ':';
  c.time_text[5] = ':';
  const std::uint32_t t = (ticks & 0xFFFFFF) >> 1;
  std::uint32_t h = t / kHalfTicksPerHour;
  std::uint32_t r = t % kHalfTicksPerHour;
  std::uint32_t m = r / kHalfTicksPerMinute;
  r %= kHalfTicksPerMinute;
  if (c.seconds_shown) {
    std::uint32_t s = r / kHalfTicksPerSecond;
    for (; s >= 60; s -= 60) ++m;
    PutTwoDigits(c, 6, s);
  }
  for (; m >= 60; m -= 60) ++h;
  PutTwoDigits(c, 3, m);
  if (h >= 24) h = 0;
  if (c.suffix_place != 0) {
    const bool morning = h < 12;
    if (morning && h == 0) h = 12;
    if (!morning && h != 12) h -= 12;
    const auto at = static_cast<std::size_t>(c.suffix_place);
    c.time_text[at] = morning ? 'a' : 'p';
    c.time_text[at + 1] = 'm';
  }
  PutTwoDigits(c, 0, h);
  if (c.time_text[0] == '0') c.time_text[0] = ' ';
}

// What the clock's cells show after a redraw: its text in its attribute.
bool CellsShowClock(platform::Screen& screen, const Clock& c) {
  const int start = (c.screen_row - 1) * platform::kScreenCols + (c.screen_col - 1);
  for (int i = 0; i < c.width; ++i) {
    const int cell = start + i;
    if (cell < 0 || cell >= platform::kScreenRows * platform::kScreenCols) continue;
    const platform::Cell shown =
        screen.At(cell / platform::kScreenCols + 1, cell % platform::kScreenCols + 1);
    const auto ch = static_cast<std::uint8_t>(c.time_text[static_cast<std::size_t>(i)]);
    if (shown.ch != ch || shown.attr != c.attribute) return false;
  }
  return true;
}

bool SameText(const std::array<char, 10>& a, const std::array<char, 10>& b, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// From the tick the machine last observed to the next redraw that changes
// what the cells show. The redraws between would write the same characters
// again, so the machine may sleep through them; cells that something else
// wrote over are put back by the very next redraw.
std::uint32_t TicksToVisibleRedraw(Clock& c) {
  if (!CellsShowClock(c.machine.screen(), c)) return c.countdown;
  const std::uint32_t now = c.machine.Ticks();
  const std::array<char, 10> shown = c.time_text;
  std::uint32_t ahead = c.countdown;
  for (int redraws = 1; redraws < kRedrawsLookedAhead; ++redraws) {
    ComputeTime(c, (now + ahead) % platform::kTicksPerDay);
    const bool changes = !SameText(c.time_text, shown, c.width);
    c.time_text = shown;
    if (changes) break;
    ahead += c.refresh;
  }
  return ahead;
}

}  // namespace

void ConfigureClock(Clock& c, const ClockSetup& setup) {
  const auto [hour24, seconds, refresh_ticks, row, column, attribute, write_mode] = setup;
  c.width = 10;
  c.suffix_place = 8;
  c.seconds_shown = seconds != 0;
  if (seconds == 0) c.width = static_cast<std::uint8_t>(c.width - 3);
  if (hour24 == 0) {
    if (seconds == 0) c.suffix_place = 5;
  } else {
    c.suffix_place = 0;
    c.width = static_cast<std::uint8_t>(c.width - 2);
  }
  if (refresh_ticks < 0 || refresh_ticks > kLongestRefresh) {
    c.refresh = kLongestRefresh;
  } else {
    c.refresh = static_cast<std::uint8_t>(refresh_ticks == 0 ? kDefaultRefresh : refresh_ticks);
  }
  c.attribute = LowByte(attribute);
  c.retrace_writes = write_mode == 0;
  c.row = LowByte(row);
  c.column = LowByte(column);
  if (c.row == 0 && c.column == 0) c.row = 1;
}

void ConfigureMenuBarClock(Clock& c, bool hour24, bool seconds) {
  ConfigureClock(c, {.hour24 = hour24 ? -1 : 0,
                     .seconds = seconds ? -1 : 0,
                     .refresh_ticks = kMenuBarClockRefresh,
                     .row = kMenuBarClockRow,
                     .column = kMenuBarClockColumn,
                     .attribute = MakeAttribute(platform::kYellow, platform::kBlue)});
}

void SwitchClock(Clock& c, int on) {
  if (on != 0 && !c.installed) {
    if (c.column == 0) c.column = LowByte(platform::kScreenCols - c.width);
    c.screen_row = c.row;
    c.screen_col = c.column;
    c.countdown = 1;
    // The handler refers to the clock, which outlives every tick the
    // machine observes while the handler is set (see ~Program).
    c.machine.SetTickHandler([&c] { ClockTick(c); }, [&c] { return TicksToVisibleRedraw(c); });
    c.installed = true;
  } else if (on == 0 && c.installed) {
    c.installed = false;
    c.machine.SetTickHandler(nullptr);
    PutCells(c.machine.screen(), c, true);
  }
}

void ClockTick(Clock& c) {
  c.countdown = static_cast<std::uint8_t>(c.countdown - 1);
  if (c.countdown != 0) return;
  ComputeTime(c, c.machine.Ticks());
  PutCells(c.machine.screen(), c, false);
  c.countdown = c.refresh;
}

void WaitTicks(Clock& c, int n) {
  if (n <= 0) return;
  c.machine.WaitTicks(n);
}

std::uint8_t MakeAttribute(int fore, int back) { return platform::MakeAttributeByte(fore, back); }

}  // namespace lk::system
