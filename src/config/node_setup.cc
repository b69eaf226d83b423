#include "config/node_setup.h"

namespace lk::config {

// The node dialog arrives with the settings dialogs; until then the first run
// goes on without it.
void NodeSetup(core::Program&) {}

}  // namespace lk::config
