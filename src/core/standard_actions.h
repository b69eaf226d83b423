// The program's own operations behind every entry of the actions table.
#pragma once

#include "base/actions.h"

namespace lk::core {

Actions StandardActions();

}  // namespace lk::core
