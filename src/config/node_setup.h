// The node setup: records each PCBoard node's directory in the node file and
// asks the questions common to all nodes, whose answers go into the options
// record. Every answer is saved at once.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::config {

void NodeSetup(core::Program& p);

}  // namespace lk::config
