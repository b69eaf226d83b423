// The options file "Lantkit.opt" in the program home: exactly one 285-byte
// options record (layout in options_record.h). Every screen loads it before it
// works, so changes made by the package's other programs are seen; every
// change is written at once, whole. The file is never held open: each
// operation opens it on channel 2, shared with every other opener, and closes
// it again.
//
// The start-up check rebuilds a missing, short, long or foreign file (one
// whose version tag is not "v1.0 ") and walks the sysop through the first-run
// dialogs; a record that fails the check is never repaired field by field.
#pragma once

#include <array>

#include "config/options_record.h"

namespace lk::core {
struct Program;
}

namespace lk::config {

inline constexpr int kOptionsChannel = 2;
inline constexpr int kStartupNodeChannel = 8;
inline constexpr std::string_view kOptionsVersionTag = "v1.0 ";

// The eleven flags as a load found them.
struct OptionFlags {
  std::array<bool, kOptionFlagCount> set{};
  bool operator[](OptionFlag flag) const { return set[static_cast<std::size_t>(flag - 1)]; }
};

// Finds the program home, then replaces the held record and the program-wide
// MemoryDisplay, SoundOn and VantroStampLog from the file. A missing file is
// created empty; bytes a short file lacks read as zero.
OptionFlags LoadOptions(core::Program& p);

// Writes the held record as the whole file, in one write.
void SaveOptions(core::Program& p);

// The start-up check, run once before the main loop under trap instance B.
// Returns when the file is valid or has been rebuilt and the first-run
// dialogs have run; "Quit" in the first-run alert ends the program through the
// exit screen without writing the record.
void CheckOptionsFile(core::Program& p);

// The idle time before the screen-burn saver starts, in seconds. A stored
// value below 1 counts as 5 minutes. The settings store 1..40; a damaged
// value of 547 or more, whose 60-fold product no longer fits the 16-bit
// arithmetic the delay was designed for, counts as the longest setting, 40.
int SaverSeconds(const OptionsRecord& record);

}  // namespace lk::config
