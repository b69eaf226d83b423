#include "utilities/dos_shell.h"

namespace lk::utilities {

// Arrives with the DOS shell; until then the menu item returns at once.
void DosShell(core::Program&, std::string) {}  // NOLINT(performance-unnecessary-value-param)

}  // namespace lk::utilities
