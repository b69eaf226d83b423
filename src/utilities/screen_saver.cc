#include "utilities/screen_saver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/helpers.h"
#include "base/program.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::utilities {

namespace {

constexpr std::int16_t kSaverLocation = 10;
constexpr std::string_view kProductName = "Lanternkit Package v1.0";
constexpr std::string_view kGap = "          ";  // ten blanks

// What the teletype output was doing, beside the cells: the saver's line
// moves the cursor and changes the colour, and a main screen with a smaller
// text area would otherwise be only partly blanked.
struct SavedScreen {
  platform::CellArray cells;
  std::uint8_t attribute;
  int row;
  int col;
  int area_top;
  int area_bottom;
};

SavedScreen Save(const platform::Screen& s) {
  return {s.Cells(),     s.Attribute(),   s.CursorRow(),
          s.CursorCol(), s.TextAreaTop(), s.TextAreaBottom()};
}

void Restore(platform::Screen& s, const SavedScreen& saved) {
  s.Restore(saved.cells);
  s.SetTextArea(saved.area_top, saved.area_bottom);
  s.Locate(saved.row, saved.col);
  s.SetAttribute(saved.attribute);
}

// A step's schedule, in ticks from its start: the key is read at 0, the
// mouse at 3 (a check that also ends on that key) and at 12, and the line
// drawn at 6; the next step starts at 15.
constexpr int kStepTicks = 15;
constexpr int kDrawAt = 6;

enum class Reading { kKey, kCheck, kMouse };
struct ScheduledReading {
  int at;
  Reading what;
};
// The readings between the previous step's line and this step's.
constexpr std::array<ScheduledReading, 3> kReadingsBeforeLine = {
    {{12 - kStepTicks, Reading::kMouse}, {0, Reading::kKey}, {3, Reading::kCheck}}};

struct SaverRun {
  platform::MouseState reference;
  int now = 0;  // ticks from the start of the current step
  // Input came after the readings of tick `now` would have been made.
  bool within_tick = false;
  // Input arrived that no reading of its kind has seen yet. True at the
  // start: a key may already be waiting.
  bool key_unseen = true;
  bool mouse_unseen = true;
  bool key_read = false;  // by this step's key reading
};

// Rows up to 15 take the colour of their number, rows 16 to 25 colours 2 to
// 11 (green to light cyan), so the line is never black on black.
constexpr int kLastRowOwnColour = 15;
int LineColour(int row) { return row <= kLastRowOwnColour ? row : row - 14; }

// From row 2 down, and from 25 back to 1.
int RowOfStep(int step) { return (step + 1) % platform::kScreenRows + 1; }

// A reading that nothing can have changed for would find nothing: the
// machine sleeps through it.
bool Needed(const SaverRun& run, Reading what) {
  switch (what) {
    case Reading::kKey:
      return run.key_unseen;
    case Reading::kCheck:
      return run.mouse_unseen || run.key_read;
    case Reading::kMouse:
      return run.mouse_unseen;
  }
  return true;
}

// Sleeps until `until`; false when input came first.
bool SleepUntil(core::Program& p, SaverRun& run, int until) {
  while (run.now < until) {
    int changes = 0;
    const platform::Machine::WaitEnd end = p.machine.WaitTicksUntilInput(until - run.now, changes);
    run.now += changes;
    if (changes > 0) run.within_tick = false;
    if (end != platform::Machine::WaitEnd::kTicks) {
      run.key_unseen = run.mouse_unseen = true;
      run.within_tick = end == platform::Machine::WaitEnd::kInputWithinTick;
      return false;
    }
  }
  return true;
}

// A reading of an earlier tick, or of this one when input came since.
bool Passed(const SaverRun& run, const ScheduledReading& r) {
  return r.at < run.now || (r.at == run.now && run.within_tick);
}

// Read as the toolkit's own reading: a press that wakes the screen on the
// menu bar must not open a menu afterwards.
bool MouseMoved(core::Program& p, const SaverRun& run) {
  const platform::MouseState m = platform::ReadMouse(p.toolkit);
  return m.row != run.reference.row || m.col != run.reference.col || m.left || m.right;
}

// One reading, now; whether the sysop is back.
bool Read(core::Program& p, SaverRun& run, Reading what) {
  if (what == Reading::kKey) {
    run.key_unseen = false;
    run.key_read = !p.machine.InKey().empty();
    return false;
  }
  run.mouse_unseen = false;
  return MouseMoved(p, run) || (what == Reading::kCheck && run.key_read);
}

// The readings before this step's line, each at its time as long as it can
// find something; then the line's time. Whether the sysop is back.
bool SysopBack(core::Program& p, SaverRun& run) {
  run.key_read = false;
  std::size_t passed = 0;
  while (true) {
    while (passed < kReadingsBeforeLine.size() && Passed(run, kReadingsBeforeLine[passed])) {
      ++passed;
    }
    std::size_t next = passed;
    while (next < kReadingsBeforeLine.size() && !Needed(run, kReadingsBeforeLine[next].what)) {
      ++next;
    }
    const bool line_next = next == kReadingsBeforeLine.size();
    // Input that comes first may make an earlier reading needed: look again.
    if (!SleepUntil(p, run, line_next ? kDrawAt : kReadingsBeforeLine[next].at)) continue;
    if (line_next) return false;
    if (Read(p, run, kReadingsBeforeLine[next].what)) return true;
    passed = next + 1;
  }
}

// The line is joined and centred in fixed buffers: a step is a wake-up of
// its own, and allocating for it was a good part of what one cost. The room
// holds the longest date and time the machine formats (63 characters each).
constexpr std::size_t kLineRoom = 192;

void DrawLine(core::Program& p, int row) {
  platform::Screen& s = p.machine.screen();
  const std::string date = p.machine.DateText();
  const std::string time = p.machine.TimeText();
  std::array<char, kLineRoom> joined;
  std::size_t length = 0;
  const auto join = [&](std::string_view piece) {
    const std::size_t n = std::min(piece.size(), joined.size() - length);
    std::copy_n(piece.begin(), n, joined.begin() + static_cast<std::ptrdiff_t>(length));
    length += n;
  };
  join(date);
  join(kGap);
  join(kProductName);
  join(kGap);
  join(time);
  std::array<char, platform::kScreenCols> centred;
  const std::string_view line = core::CenterText80In({joined.data(), length}, centred);
  // Cleared in one colour every step, so that only the two rows of the old
  // and the new line change, not every blank cell's attribute.
  s.SetColor(platform::kWhite, platform::kBlack);
  s.Clear();
  s.SetColor(LineColour(row), platform::kBlack);
  s.Locate(row, 1);
  s.Print(line, false);
}

}  // namespace

void RunScreenSaver(core::Program& p) {
  platform::Screen& s = p.machine.screen();
  p.errors.ErrorLocation = kSaverLocation;
  platform::HideMouse(p.toolkit);
  // Saved before the clock goes off, so the screen comes back with the clock
  // showing.
  const SavedScreen saved = Save(s);
  system::SwitchClock(p.clock, 0);
  s.SetTextArea(1, platform::kScreenRows);
  s.SetColor(platform::kWhite, platform::kBlack);
  s.Clear();

  SaverRun run{platform::ReadMouse(p.toolkit)};
  for (int step = 0; !SysopBack(p, run); ++step) {
    DrawLine(p, RowOfStep(step));
    run.now -= kStepTicks;
  }
  // Every key typed to wake the screen only wakes it: a second Esc must not
  // leave the program.
  p.machine.FlushKeys();

  Restore(s, saved);
  // On whatever ClockOn says, as after the DOS shell: the next repaint of
  // the main screen applies the setting again.
  system::SwitchClock(p.clock, 1);
  platform::ShowMouse(p.toolkit);
}

}  // namespace lk::utilities
