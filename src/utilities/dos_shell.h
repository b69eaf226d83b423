// The DOS shell: the command interpreter, interactive for an empty command,
// below a banner; the sysop comes back by typing EXIT. On return the banner is
// still on the screen, the clock off and the mouse cursor hidden: the caller
// repaints.
#pragma once

#include <string>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

void DosShell(core::Program& p, std::string command);

}  // namespace lk::utilities
