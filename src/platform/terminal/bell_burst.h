// The terminal bell for the PC speaker's tones. A terminal has one sound, and
// a melody of short tones rung note for note is a rattle; so the tones that
// follow each other with gaps shorter than kGap form one burst, and a burst
// rings once, at its start.
#pragma once

#include <optional>

namespace lk::platform {

class BellBurst {
 public:
  static constexpr double kGap = 0.3;

  // Whether a tone starting at `now` (steady seconds) and lasting `seconds`
  // rings the bell.
  bool Ring(double now, double seconds);

 private:
  std::optional<double> burst_end_;
};

}  // namespace lk::platform
