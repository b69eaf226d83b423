/*
 * Puts the fatal message on the screen and presents it before the program ends.
 */
#include "platform/toolkit/toolkit.h"

#include "platform/machine/program_exit.h"

namespace lk::platform {

void ToolkitFatal(Toolkit& tk, std::string_view message) {
  tk.screen().Print(message, true);
  tk.machine.Present();
  EndProgram(kToolkitFatalExitCode);
}

}  // namespace lk::platform
