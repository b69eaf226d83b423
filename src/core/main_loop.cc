#include "core/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/alert_beep.h"
#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "config/settings.h"
#include "core/main_screen.h"
#include "core/menus.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::core {

namespace {

constexpr int kStatusRow = 25;
constexpr int kMemoryPanelRow = 20;
constexpr int kHotCornerWaitTicks = 3;
constexpr double kSecondsPerDay = platform::kSecondsPerDay;
constexpr double kMidnightJump = kSecondsPerDay / 2;

// Every reading of the loop goes through here, so that a press is noted for
// the click steps whichever reading takes it.
MouseSample SampleForLoop(Program& p, MainLoopState& state) {
  const MouseSample m = SampleMouse(p.toolkit);
  if (m.left_pressed) state.left_press = m;
  if (m.right_pressed) state.right_press = true;
  return m;
}

void TakeReference(Program& p, MainLoopState& state) { state.reference = SampleForLoop(p, state); }

bool InHotCorner(int row, int col) { return row == kStatusRow && col == 1; }

// Seconds since the deadline was armed, across midnight.
double IdleSeconds(Program& p, const MainLoopState& state) {
  const double idle = p.machine.SecondsSinceMidnight() - state.IdleArmedAt;
  if (idle < -kMidnightJump) return idle + kSecondsPerDay;  // the day restarted in between
  return std::max(idle, 0.0);  // a clock set back counts from the armed time again
}

// The pass's first reading of the mouse is where the loop rests: without
// input nothing the main screen shows or decides changes before the saver's
// deadline or the date line's next day. Not while the mouse rests in the hot
// corner, where every pass starts the saver again.
MouseSample SampleAtRest(Program& p, MainLoopState& state) {
  const platform::MouseState& last = p.toolkit.mouse.last;
  if (InHotCorner(last.row, last.col)) return SampleForLoop(p, state);
  const double now = p.machine.SecondsSinceMidnight();
  const double deadline = now + state.IdleDelay - IdleSeconds(p, state);
  const platform::WakeHint hint(p.machine, std::min(deadline, kSecondsPerDay));
  return SampleForLoop(p, state);
}

void RunSaver(Program& p, MainLoopState& state) {
  platform::HideMouse(p.toolkit);
  p.actions.run_screen_saver(p);
  platform::ShowMouse(p.toolkit);
  ReArmIdleDeadline(p, state);
  TakeReference(p, state);
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The status line's key help answers to the cells of the key names.
void StatusLineClick(Program& p, MainLoopState& state, int col) {
  if (InRange(col, 11, 12)) {
    p.actions.show_menu_help(p);
    Redraw(p);
  } else if (InRange(col, 31, 32)) {
    p.actions.show_hot_keys_help(p);
    Redraw(p);
  } else if (InRange(col, 61, 63)) {
    ExitLanternkit(p);
  } else {
    TakeReference(p, state);
  }
}

void MemoryPanelClick(Program& p, MainLoopState& state, int col) {
  if (InRange(col, 57, 72)) {
    p.actions.setting_toggle(p, config::kMemoryDisplayToggle);
    Redraw(p);
  } else {
    TakeReference(p, state);
  }
}

void HandleChoices(Program& p, MainLoopState& state) {
  platform::Toolkit& tk = p.toolkit;
  while (platform::MenuChoice(tk, 2) != 0) {
    platform::Screen& s = p.machine.screen();
    s.SetColor(platform::kBrightWhite, platform::kBlue);
    s.Locate(kStatusRow, 1);
    s.Print(std::string(platform::kScreenCols, ' '), false);
    platform::MenusOff(tk);
    Dispatch(p, state);
    AlertBeep(p);
    platform::MenusOn(tk);
    platform::ShowMouse(tk);
  }
}

// A left click acts where it went down, whichever reading of the loop took it.
void LeftClick(Program& p, MainLoopState& state) {
  const std::optional<MouseSample> press = std::exchange(state.left_press, std::nullopt);
  if (!press) return;
  if (press->row == kStatusRow) StatusLineClick(p, state, press->col);
  if (press->row == kMemoryPanelRow && p.MemoryDisplay) MemoryPanelClick(p, state, press->col);
}

// The machine delivers a quick click as a press and a release, and an earlier
// reading of the pass may already have taken the press.
void RightButton(Program& p, MainLoopState& state) {
  TakeReference(p, state);
  if (!std::exchange(state.right_press, false)) return;
  config::OpenTextLibrary(p);
  const std::string question = GetTextLine(p, kExitQuestionLine);
  AlertBeep(p);
  const int answer = platform::ShowAlert(p.toolkit, {.mode = 4,
                                                     .text = question,
                                                     .inner = {10, 27, 12, 52},
                                                     .buttons = {"Yes", "No", ""},
                                                     .colors = {platform::kYellow, platform::kRed},
                                                     .highlight = platform::kBrightWhite});
  if (answer == 1) ExitLanternkit(p);
  state.current = SampleForLoop(p, state);
}

}  // namespace

void ReArmIdleDeadline(Program& p, MainLoopState& state) {
  state.IdleArmedAt = p.machine.SecondsSinceMidnight();
  state.IdleDelay = config::SaverSeconds(p.Options);
}

bool IdleDeadlinePassed(Program& p, const MainLoopState& state) {
  return IdleSeconds(p, state) >= state.IdleDelay;
}

void Dispatch(Program& p, MainLoopState& state) {
  platform::Toolkit& tk = p.toolkit;
  const int menu = platform::MenuChoice(tk, 0);
  const int item = platform::MenuChoice(tk, 1);
  const MenuItem* entry = FindMenuItem(menu, item);
  if (entry == nullptr || entry->run == nullptr) return;
  entry->run(p, entry->argument);
  ReArmIdleDeadline(p, state);
  p.files.CloseAll();
  PaintStatusLine(p);
}

void MainLoopPass(Program& p, MainLoopState& state) {
  ShowDateLine(p);
  state.current = SampleAtRest(p, state);
  const MouseSample& cur = state.current;
  if (cur.MovedFrom(state.reference)) {
    ReArmIdleDeadline(p, state);
    TakeReference(p, state);
  }
  if (InHotCorner(cur.row, cur.col)) {
    RunSaver(p, state);
    system::WaitTicks(p.clock, kHotCornerWaitTicks);
  }
  LeftClick(p, state);
  if (IdleDeadlinePassed(p, state)) RunSaver(p, state);
  // The key PollMenu returns is not used: the keyboard acts on the main
  // screen only through the menus and their keys.
  platform::PollMenu(p.toolkit);
  HandleChoices(p, state);
  RightButton(p, state);
}

void RunMainLoop(Program& p) {
  MainLoopState state;
  config::LoadOptions(p);
  p.files.CloseAll();
  ReArmIdleDeadline(p, state);
  PaintStatusLine(p);
  TakeReference(p, state);
  AlertBeep(p);
  state.current.right = false;
  for (;;) MainLoopPass(p, state);
}

}  // namespace lk::core
