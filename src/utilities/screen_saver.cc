#include "utilities/screen_saver.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/helpers.h"
#include "core/program.h"
#include "platform/toolkit.h"
#include "system/clock.h"

namespace lk::utilities {

namespace {

constexpr std::int16_t kSaverLocation = 10;
constexpr std::string_view kProductName = "Lanternkit Package v1.0";
constexpr int kGapBlanks = 10;
constexpr int kFirstRow = 2;
constexpr int kLastRow = platform::kScreenRows;
constexpr int kCheckTicks = 3;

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

struct SaverRun {
  platform::MouseState reference;
  bool stop = false;
};

// Rows 16 to 25 take colours 2 to 11, so the line is never black on black.
int LineColour(int row) { return row <= 15 ? row : row - 14; }

// Read as the toolkit's own reading: a press that wakes the screen on the
// menu bar must not open a menu afterwards.
void CheckInput(core::Program& p, SaverRun& run, bool key_read) {
  system::WaitTicks(p, kCheckTicks);
  const platform::MouseState m = platform::ReadMouse(p.toolkit);
  if (key_read || m.row != run.reference.row || m.col != run.reference.col || m.left || m.right) {
    run.stop = true;
    return;
  }
  system::WaitTicks(p, kCheckTicks);
}

void DrawLine(core::Program& p, int row) {
  platform::Screen& s = p.machine.screen();
  const std::string gap(kGapBlanks, ' ');
  std::string text =
      p.machine.DateText() + gap + std::string(kProductName) + gap + p.machine.TimeText();
  s.Clear();
  s.SetColor(LineColour(row), 0);
  s.Locate(row, 1);
  s.Print(core::CenterText80(p, text), false);
}

}  // namespace

void RunScreenSaver(core::Program& p) {
  platform::Screen& s = p.machine.screen();
  p.errors.ErrorLocation = kSaverLocation;
  platform::HideMouse(p.toolkit);
  // Saved before the clock goes off, so the screen comes back with the clock
  // showing, and the clock comes back only if it was on.
  const SavedScreen saved = Save(s);
  const bool clock_was_on = p.clock.installed;
  system::SwitchClock(p, 0);
  s.SetTextArea(1, platform::kScreenRows);
  s.SetColor(7, 0);
  s.Clear();

  SaverRun run{platform::ReadMouse(p.toolkit)};
  int row = kFirstRow;
  while (!run.stop) {
    CheckInput(p, run, !p.machine.InKey().empty());
    if (run.stop) break;
    DrawLine(p, row);
    system::WaitTicks(p, kCheckTicks);
    CheckInput(p, run, false);
    row = row == kLastRow ? 1 : row + 1;
  }
  // Every key typed to wake the screen only wakes it: a second Esc must not
  // leave the program.
  p.machine.FlushKeys();

  Restore(s, saved);
  if (clock_was_on) system::SwitchClock(p, 1);
  platform::ShowMouse(p.toolkit);
}

}  // namespace lk::utilities
