// The built-in text viewer: pages through any text file in window 6 with the
// keyboard and clicks on the frame, keeping only where each line starts and
// reading the visible lines from the file again for every page.
#pragma once

#include <string>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

// Shows the file (a DOS path, passed upper-cased) until Esc or a right click.
void ViewTextFile(core::Program& p, std::string file_name);

// Clears the screen and says the file is missing; leaves the clock off.
void ReportMissingFile(core::Program& p, std::string file_name);

}  // namespace lk::utilities
