#include "utilities/file_maintenance.h"

namespace lk::utilities {

// Arrives with the file maintenance dialog; until then the menu item returns at once.
void FileMaintenance(core::Program&) {}

}  // namespace lk::utilities
