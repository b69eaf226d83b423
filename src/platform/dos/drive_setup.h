// Which drive map the program runs on. In this order:
//
//   1. LANTKIT_DRIVES, when set and not blank: the sysop's explicit list;
//      a dosbox.conf is then not even read.
//   2. The mount lines of a dosbox.conf: the file --dosbox-conf names, else
//      the one LANTKIT_DOSBOX_CONF names.
//   3. Neither: C: is the start folder.
//
// A dosbox.conf is read only when it is a regular file of at most
// kMaxDosboxConf bytes: opened once, without waiting (a FIFO), and checked on
// what was opened. A mount line that cannot be followed leaves its drive
// unmapped with a warning; the set-up fails when that drive holds the
// program home LANTKIT names.
//
// Every problem (an unreadable file, a refused mount line, a missing folder)
// comes back as one line of text that says where it was written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos/drive_map.h"

namespace lk::platform {

inline constexpr long kMaxDosboxConf = 1024L * 1024;

struct DriveSources {
  std::string drives_variable;             // LANTKIT_DRIVES
  std::optional<std::string> dosbox_conf;  // the option's file, else the variable's
  std::string home;                        // HOME, for "~" in mount lines
  std::string start_dir;
  std::string program_home;  // LANTKIT: its home's drive must be mapped
};

struct DriveSetup {
  DriveMap map;
  std::vector<std::string> warnings;  // mount lines not followed
};

std::variant<DriveSetup, std::string> SetUpDrives(const DriveSources& sources);

// The drive letter of the home a LANTKIT value names (its first item holding
// ":\", as the program takes it), or 0.
char ProgramHomeDrive(std::string_view lantkit);

}  // namespace lk::platform
