#include "utilities/dos_shell.h"

namespace lk::utilities {

// Arrives with the DOS shell; until then the menu item returns at once.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void DosShell(core::Program&, std::string) {}

}  // namespace lk::utilities
