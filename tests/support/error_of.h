// The number of the DOS error an operation raises, 0 when it raises none, so a
// test can state the expected failure as one comparison (or a table of them).
#pragma once

#include "platform/dos/dos_error.h"

namespace lk::testing {

template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::DosError& e) {
    return e.code();
  }
  return 0;
}

}  // namespace lk::testing
