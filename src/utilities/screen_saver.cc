#include "utilities/screen_saver.h"

namespace lk::utilities {

// Arrives with the screen-burn saver; until then the sysop is back at once.
void RunScreenSaver(core::Program&) {}

}  // namespace lk::utilities
