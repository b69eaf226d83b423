// A check screen for the terminal platform, shown by the lk_platform_check
// program that the end-to-end tests and a person setting up a new terminal
// run (the program itself shows its own screens): the code page's 256 glyphs in a double box, block
// and line characters, the 16 x 8 colour pairs, blinking text, a clock kept by the tick handler,
// and the keys (as DOS codes, "0;59" for F1) and mouse states received. Esc twice ends it. Without
// a terminal it says so and fails.
#pragma once

#include "platform/machine/machine.h"

namespace lk::platform {

int RunProofScreen(Machine& machine);

}  // namespace lk::platform
