// The error trap's program-wide state. Every operation records, before it opens
// a file, which file that is (ErrorFileKind) and, as it starts, where the
// program is (ErrorLocation); the trap reads both to name the failing file and
// to write its code line. Two trap instances exist, each with its own count of
// permission-denied retries; nothing resets a count, so a later failure in the
// same instance knows a retry already happened there.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lk::errors {

// The two instances differ in their retry counts, the access they ask for when
// opening the log and one message text. A runs the start-up, the main loop,
// the node setup and the title screen; B the redraw, the menus, the about and
// syntax screens, the options check, the value prompts and file maintenance.
enum class TrapInstance : int { kA = 0, kB = 1 };

// Values of ErrorFileKind that name a file; any other value names none.
enum FileKind : std::int16_t {
  kNoFileKind = 0,
  kTextLibraryFile = 1,
  kPcboardDatFile = 3,
  kNodeFile = 4,
  kOptionsFile = 5,
  kZeroByteFile = 6,
  kViewedFile = 30,
};

struct ErrorState {
  std::int16_t ErrorFileKind = kNoFileKind;
  std::int16_t ErrorLocation = 0;
  std::array<std::int16_t, 2> RetryCount{};
  std::array<std::string, 2> ErrorLines;
  // The instance in force: the innermost operation running under a trap. At
  // program start that is A.
  TrapInstance active = TrapInstance::kA;
};

}  // namespace lk::errors
