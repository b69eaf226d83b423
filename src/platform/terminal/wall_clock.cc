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
  tm local{};
  localtime_r(&t, &local);
  WallTime w;
  w.year = local.tm_year + 1900;
  w.month = local.tm_mon + 1;
  w.day = local.tm_mday;
  // A leap second shows as :59 held, as the DOS clock never counted to 60.
  const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
  w.seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + sec + (epoch_seconds - whole);
  return w;
}

}  // namespace lk::platform
