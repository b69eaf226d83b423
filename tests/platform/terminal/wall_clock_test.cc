#include "platform/terminal/wall_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lk::platform {
namespace {

// What one conversion of that very second gives: the local time the clock
// must show, a leap second held at :59.
WallTime Converted(double epoch_seconds) {
  const double whole = std::floor(epoch_seconds);
  const auto t = static_cast<time_t>(whole);
  tm local{};
  localtime_r(&t, &local);
  const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour * 3600.0 + local.tm_min * 60.0 + sec + (epoch_seconds - whole)};
}

// Runs `walk` under the zone `tz`, in a thread of its own: the conversions
// kept by LocalTimeAt belong to their thread, and the zone is the process's.
void InZone(const std::string& tz, const std::function<void()>& walk) {
  const char* was = std::getenv("TZ");
  const std::optional<std::string> before = was ? std::optional<std::string>(was) : std::nullopt;
  setenv("TZ", tz.c_str(), 1);
  tzset();
  std::thread(walk).join();
  if (before) {
    setenv("TZ", before->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// Moments around `at`: a wake-up's pace, whole seconds, and the clock set
// back and forward by an hour on the way.
std::vector<double> MomentsAround(double at) {
  std::vector<double> moments;
  for (double t = at - 150; t < at + 150; t += 0.82) moments.push_back(t);
  for (double t = at - 70; t < at + 70; t += 1) moments.push_back(t);
  moments.push_back(at - 3600.5);
  moments.push_back(at + 0.25);
  moments.push_back(at + 3600.75);
  moments.push_back(at - 0.5);
  return moments;
}

void ExpectSameAsConverted(const std::vector<double>& moments) {
  for (const double t : moments) {
    const WallTime got = LocalTimeAt(t);
    const WallTime want = Converted(t);
    ASSERT_EQ(got.year, want.year) << std::fixed << t;
    ASSERT_EQ(got.month, want.month) << std::fixed << t;
    ASSERT_EQ(got.day, want.day) << std::fixed << t;
    ASSERT_DOUBLE_EQ(got.seconds, want.seconds) << std::fixed << t;
  }
}

struct ZoneCase {
  const char* name;
  const char* tz;
  double around;  // seconds since 1970 UTC
};

// The conversion of a minute serves its other seconds: across both changes
// of a summer-time rule, a new day, a half-hour offset, a change within the
// minute of an offset with seconds and a moment before 1973, every reading
// equals a conversion of its own second.
TEST(WallClockTest, EveryReadingShowsItsOwnSecondsLocalTime) {
  const ZoneCase cases[] = {
      {"summer time begins", "CET-1CEST,M3.5.0,M10.5.0/3", 1774746000},      // 2026-03-29 01:00 UTC
      {"summer time ends", "CET-1CEST,M3.5.0,M10.5.0/3", 1792890000},        // 2026-10-25 01:00 UTC
      {"a new day and year", "UTC0", 1798761600},                            // 2027-01-01 00:00 UTC
      {"a half-hour offset", "ACST-9:30ACDT,M10.1.0,M4.1.0/3", 1775320200},  // 2026-04-04 16:30 UTC
      // As zones did in 1912: an offset with seconds, changed at a whole
      // minute of UTC, within a minute of its own.
      {"an offset with seconds changed within its minute",
       "AAA-0:19:32BBB-1,M3.5.0/2:00:32,M10.5.0/3", 1774748460},  // 2026-03-29 01:41 UTC
      {"before 1973", "CET-1CEST,M3.5.0,M10.5.0/3", 94694400},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    InZone(c.tz, [&] { ExpectSameAsConverted(MomentsAround(c.around)); });
  }
}

// A zone that counts leap seconds: its local seconds are not the instant's,
// so each second is converted, and the leap second itself holds :59.
TEST(WallClockTest, AZoneWithLeapSecondsIsConvertedEverySecond) {
  const char* zone = "/usr/share/zoneinfo/right/UTC";
  if (!std::filesystem::exists(zone)) GTEST_SKIP() << "no leap-second zone on this host";
  // 2016-12-31 23:59:60 UTC, the 27th leap second, counted in the zone's time.
  const double leap = 1483228800.0 + 26;
  InZone(std::string(":") + zone, [&] {
    const WallTime held = LocalTimeAt(leap + 0.5);
    EXPECT_DOUBLE_EQ(held.seconds, 86399.5);
    ExpectSameAsConverted(MomentsAround(leap));
  });
}

}  // namespace
}  // namespace lk::platform
