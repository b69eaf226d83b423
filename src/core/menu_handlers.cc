/*
 * Handles the menu choices that need steps around their action; Dispatch reaches them through the
 * menu table, and the main loop's clicks also call the exit directly.
 */
#include "core/menu_handlers.h"

#include "base/memory_panel.h"
#include "config/config_status.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::core {

namespace {

constexpr int kConfigStatusWaitTicks = 2;

}  // namespace

void ExitLanternkit(Program& p, int /*argument*/) {
  p.actions.show_exit_screen(p);
  platform::EndProgram(0);
}

void ShellToDos(Program& p, int /*argument*/) {
  platform::HideMouse(p.toolkit);
  p.actions.dos_shell(p, "");
  Redraw(p);
  // Must follow Redraw, whose repaint applies the clock option and could switch it off again.
  system::SwitchClock(p.clock, 1);
  platform::ShowMouse(p.toolkit);
}

void ConfigStatusThenPause(Program& p, int /*argument*/) {
  ClearMemoryPanelBeside(p, config::kStatusWindowInside);
  p.actions.show_config_status(p);
  Redraw(p);
  system::WaitTicks(p.clock, kConfigStatusWaitTicks);
}

}  // namespace lk::core
