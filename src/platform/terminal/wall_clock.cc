#include "platform/terminal/wall_clock.h"

#include <time.h>

#include <cmath>

namespace lk::platform {

namespace {

constexpr time_t kSecondsPerMinute = 60;
// 1973-01-01 00:00 UTC: the last offset with seconds ended in 1972.
constexpr time_t kWholeMinuteOffsetsFrom = 94694400;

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
  // The conversion is a good part of what a wake-up costs, and the screens
  // wake about once a second, so one conversion serves the rest of its
  // minute: every change of a zone's offset since 1972 in the time-zone
  // database falls on a whole minute, and every offset is whole minutes.
  // Where the converted second is not the instant's second of the minute (a
  // zone that counts leap seconds, an offset with seconds, a moment before
  // 1973) each second is converted. A hand-written TZ rule may change at
  // any second; its change then shows from the next minute. The zone is read
  // at start-up only, so the same second always gives the same local time.
  thread_local time_t from = 0;  // the seconds [from, until) the conversion covers
  thread_local time_t until = 0;
  thread_local WallTime at_from{};
  if (t < from || t >= until) {
    tm local{};
    localtime_r(&t, &local);
    at_from.year = local.tm_year + 1900;
    at_from.month = local.tm_mon + 1;
    at_from.day = local.tm_mday;
    // A leap second shows as :59 held, as the DOS clock never counted to 60.
    const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    at_from.seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + sec;
    from = t;
    const bool on_minutes = t >= kWholeMinuteOffsetsFrom && local.tm_sec == t % kSecondsPerMinute;
    until = on_minutes ? t - local.tm_sec + kSecondsPerMinute : t + 1;
  }
  WallTime w = at_from;
  w.seconds += static_cast<double>(t - from) + (epoch_seconds - whole);
  return w;
}

}  // namespace lk::platform
