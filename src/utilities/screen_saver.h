// The screen-burn saver: blanks the screen and moves a line with the date, the
// product name and the time down the screen until a key, a mouse movement or a
// button; then the screen comes back as it was, with the clock on and the
// mouse cursor shown.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::utilities {

void RunScreenSaver(core::Program& p);

}  // namespace lk::utilities
