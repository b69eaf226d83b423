/*
 * Prints a fatal message and presents the screen before ending the program with
 * kToolkitFatalExitCode.
 */
#include "platform/toolkit.h"

#include "platform/program_exit.h"

namespace lk::platform {

void ToolkitFatal(Toolkit& tk, std::string_view message) {
  tk.screen().Print(message, true);
  tk.machine.Present();
  EndProgram(kToolkitFatalExitCode);
}

}  // namespace lk::platform
