// The options file "Lantkit.opt" in the program home: exactly one 285-byte
// options record (layout in options_record.h). Every screen loads it before it
// works, so changes made by the package's other programs are seen; every
// change is written at once, whole. The file is never held open: each
// operation opens it on channel 2, shared with every other opener, and closes
// it again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/options_record.h"
#include "platform/dos/dos_files.h"

namespace lk::core {
struct Program;
}

namespace lk::config {

inline constexpr int kOptionsChannel = 2;
inline constexpr int kStartupNodeChannel = 8;
inline constexpr std::string_view kOptionsVersionTag = "v1.0 ";
// What a stored screen-burn delay below 1 minute stands for.
inline constexpr std::int16_t kDefaultSaverMinutes = 5;

// The eleven flags as a load found them.
struct OptionFlags {
  std::array<bool, kOptionFlagCount> set{};
  bool operator[](OptionFlag flag) const { return set[static_cast<std::size_t>(flag - 1)]; }
};

// Finds the program home, then replaces the held record and the program-wide
// MemoryDisplay, SoundOn and VantroStampLog from the file. A missing file
// stays missing and reads as zeros, as do the bytes a short file lacks: only
// a save creates the file.
OptionFlags LoadOptions(core::Program& p);

// Writes the held record as the whole file, in one write.
void SaveOptions(core::Program& p);
// Changes settings in the record as it stands in the file at this moment:
// reads it, lets `change` set what the caller's answer is about, and writes
// it back, the three under one exclusive lock on the record, so a setting
// another instance changed since this one last read the file stays as that
// instance left it. The held record becomes what was written. For the
// settings dialogs, after the sysop has answered: nothing waits in `change`.
void UpdateOptions(core::Program& p, const std::function<void(OptionsRecord&)>& change);
// The same for a file that is being rebuilt: the file then ends after the
// record, so a longer foreign file that could not be deleted is foreign no
// more.
void SaveRebuiltOptions(core::Program& p);

// HomeDir + "Lantkit.opt".
std::string OptionsPath(const core::Program& p);

// Opens the options file on its channel under the trap in force, recording
// the file kind first, as every open of it does. Binary opens create a
// missing file.
void OpenOptions(core::Program& p, platform::Access access);
// The same without creating it: false when there is no options file.
bool OpenOptionsIfExists(core::Program& p, platform::Access access);

// Reads the record from the start of the open file into the held record.
void ReadHeldOptions(core::Program& p);

// The idle time before the screen-burn saver starts, in seconds. A stored
// value below 1 counts as 5 minutes. The settings store 1..40; a damaged
// value of 547 or more, whose 60-fold product does not fit the 16-bit
// seconds count of the DOS machine, counts as the longest setting, 40.
int SaverSeconds(const OptionsRecord& record);

}  // namespace lk::config
