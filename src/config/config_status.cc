#include "config/config_status.h"

namespace lk::config {

// Arrives with the configuration status screen; until then the menu item returns at once.
void ShowConfigStatus(core::Program&) {}

}  // namespace lk::config
