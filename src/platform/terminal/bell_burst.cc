/*
 * Each tone extends the burst to its own end if later, so the gap counts from the latest end.
 */
#include "platform/terminal/bell_burst.h"

#include <algorithm>

namespace lk::platform {

bool BellBurst::Ring(double now, double seconds) {
  const bool ring = !burst_end_ || now - *burst_end_ >= kGap;
  const double end = now + std::max(seconds, 0.0);
  burst_end_ = ring ? end : std::max(*burst_end_, end);
  return ring;
}

}  // namespace lk::platform
