#include "platform/terminal/bell_burst.h"

#include <gtest/gtest.h>

namespace lk::platform {
namespace {

TEST(BellBurstTest, OneRingForABurstOfTones) {
  struct Tone {
    double at;
    double seconds;
    bool rings;
  };
  BellBurst bell;
  for (const Tone& t : std::initializer_list<Tone>{
           {0.0, 0.03, true},    // a burst starts
           {0.03, 0.03, false},  // back to back
           {0.2, 0.5, false},    // a gap shorter than 0.3 s after the last end
           {0.9, 0.1, false},    // 0.2 s after the long tone ended
           {1.4, 0.1, true},     // 0.4 s of silence: a new burst
           {5.0, 0.0, true},
       }) {
    EXPECT_EQ(bell.Ring(t.at, t.seconds), t.rings) << t.at;
  }
}

}  // namespace
}  // namespace lk::platform
