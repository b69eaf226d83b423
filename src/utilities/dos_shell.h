// The DOS shell: the command interpreter, interactive for an empty command,
// below a five-line banner ("DOS  Shell", or "Super  Shell" when that setting
// is on and the command is empty); the sysop comes back by typing EXIT.
//
// The interpreter is the platform's (COMSPEC, then SHELL, then /bin/sh). It
// gets the terminal in its normal modes, the banner at the top of the
// terminal's own screen and its output below; the program's screen comes
// back with a full repaint. The super shell runs the same interpreter: there
// is no memory image to swap out on this machine.
//
// An interpreter that cannot start is reported in an alert over the banner,
// and the sysop stays in the program.
//
// On return the banner is still on the screen, the clock off and the mouse
// cursor hidden: the caller repaints.
#pragma once

#include <string>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

inline constexpr int kBannerRows = 5;
inline constexpr int kBannerWidth = 78;

void DosShell(core::Program& p, const std::string& command);

}  // namespace lk::utilities
