/*
 * Supplies the options file's version tag, five characters including the trailing blank.
 */
#include "base/version.h"

namespace lk::core {

std::string_view OptionsVersionTag() { return "v1.0 "; }

}  // namespace lk::core
