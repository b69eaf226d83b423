#include "core/menu_handlers.h"

#include "config/config_status.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"
#include "utilities/memory_display.h"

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
  system::SwitchClock(p.clock, 1);
  platform::ShowMouse(p.toolkit);
}

void ConfigStatusThenPause(Program& p, int /*argument*/) {
  const platform::Rect& status = config::kStatusWindowInside;
  utilities::ClearMemoryPanelBeside(p, status.row1, status.col1, status.row2, status.col2);
  p.actions.show_config_status(p);
  Redraw(p);
  system::WaitTicks(p.clock, kConfigStatusWaitTicks);
}

}  // namespace lk::core
