// The configuration status screen: the program home and how it was found, the
// settings and the environment the probes found, on one page.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::config {

void ShowConfigStatus(core::Program& p);

}  // namespace lk::config
