#include "utilities/zero_byte.h"

namespace lk::utilities {

// Arrives with the zero-byte utility; until then the command line road returns here at once, as
// after an error.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void ZeroByteFiles(core::Program&, std::string) {}

}  // namespace lk::utilities
