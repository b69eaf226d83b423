// The program's own files as a test writes them into a home: a text library
// whose line n reads "Line n" (so a test sees which line went where) and a
// valid options file with the settings a test names.
#pragma once

#include <cstdint>
#include <string>

#include "base/options_record.h"
#include "base/text_library.h"

namespace lk::testing {

// The text of line n in the test library.
inline std::string TestLine(int n) { return "Line " + std::to_string(n); }

// A library image holding lines 1..last, line n made by `text`.
template <class F>
std::string LibraryImage(int last, F text) {
  std::string image(69, '#');
  for (int n = 1; n <= last; ++n) {
    std::string record = text(n);
    record.resize(core::kTextLineLength, ' ');
    image += record;
  }
  return image;
}

inline std::string TestLibrary() { return LibraryImage(600, TestLine); }

struct OptionsSetup {
  int saver_minutes = 5;
  int sound_tone = 440;
  bool sound_on = true;
  bool clock_on = true;
  bool clock_seconds = false;
  bool memory_display = false;
};

inline std::string OptionsImage(const OptionsSetup& o) {
  config::OptionsRecord r;
  config::StoreText(r.VersionTag, "v1.0 ");
  r.SaverMinutes = static_cast<std::int16_t>(o.saver_minutes);
  r.SoundTone = static_cast<std::int16_t>(o.sound_tone);
  config::SetOptionFlag(r, config::kSoundOn, o.sound_on);
  config::SetOptionFlag(r, config::kClockOn, o.clock_on);
  config::SetOptionFlag(r, config::kClockSeconds, o.clock_seconds);
  config::SetOptionFlag(r, config::kMemoryDisplay, o.memory_display);
  return config::EncodeOptions(r);
}

}  // namespace lk::testing
