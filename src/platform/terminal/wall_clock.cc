#include "platform/terminal/wall_clock.h"

#include <time.h>

#include <cmath>

namespace lk::platform {

namespace {

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

double MonotonicSeconds() { return Seconds(CLOCK_MONOTONIC); }

double EpochSeconds() { return Seconds(CLOCK_REALTIME); }

WallTime LocalTimeAt(double epoch_seconds) {
  const double whole = std::floor(epoch_seconds);
  const auto t = static_cast<time_t>(whole);
  // A wake-up reads the clock several times within one second (the tick
  // count, the next tick's time, the date and time shown): the conversion
  // of that second is made once. The zone is read at start-up only, so the
  // same second always gives the same local time.
  thread_local bool any = false;
  thread_local time_t converted = 0;
  thread_local WallTime at_whole{};
  if (!any || t != converted) {
    tm local{};
    localtime_r(&t, &local);
    at_whole.year = local.tm_year + 1900;
    at_whole.month = local.tm_mon + 1;
    at_whole.day = local.tm_mday;
    // A leap second shows as :59 held, as the DOS clock never counted to 60.
    const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    at_whole.seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + sec;
    converted = t;
    any = true;
  }
  WallTime w = at_whole;
  w.seconds += epoch_seconds - whole;
  return w;
}

}  // namespace lk::platform
