#include "base/helper_error_trap.h"

#include <string>

#include "base/program.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "system/clock.h"

namespace lk::errors {

void HelperErrorTrap(core::Program& p, int code) {
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kYellow, platform::kBlue);
  s.Clear();
  // A number prints with a blank before and after it.
  s.Print("Error  " + std::to_string(code) + " ", false);
  s.SetColor(platform::kBrightWhite, platform::kBlue);
  system::SwitchClock(p.clock, 0);
  p.files.CloseAll();
  // The code, not 0: a script must not take a broken run for a clean one.
  platform::EndProgram(code);
}

}  // namespace lk::errors
