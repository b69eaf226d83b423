#include "utilities/zero_byte.h"

namespace lk::utilities {

// Arrives with the zero-byte utility; until then the command line road returns here at once, as
// after an error.
void ZeroByteFiles(core::Program&, std::string) {}  // NOLINT(performance-unnecessary-value-param)

}  // namespace lk::utilities
