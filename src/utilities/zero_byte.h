// The zero-byte utility of the command line: every ordinary file that the
// specification matches is truncated to zero bytes (deleted and created again
// empty) and reported on the screen, and the program ends: exit code 0 when
// files were processed, 5 when nothing matched. After an error it shows an
// alert and returns to its caller, which then ends through the syntax screen.
#pragma once

#include <string>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

void ZeroByteFiles(core::Program& p, std::string specification);

}  // namespace lk::utilities
