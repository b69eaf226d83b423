// The host's clocks: a steady one for measuring waits and key timing, and the
// local time of day for the program's date and clock.
#pragma once

#include "platform/machine/host.h"

namespace lk::platform {

// Seconds on a clock that never jumps (for intervals only).
double MonotonicSeconds();
// Seconds since 1970 in UTC, with fractions.
double EpochSeconds();
// The local date and time of day at that moment.
WallTime LocalTimeAt(double epoch_seconds);

}  // namespace lk::platform
