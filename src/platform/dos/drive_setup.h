// Which drive map the program runs on. In this order:
//
//   1. LANTKIT_DRIVES, when set and not blank: the sysop's explicit list;
//      a dosbox.conf is then not even read.
//   2. The mount lines of a dosbox.conf: the file --dosbox-conf names, else
//      the one LANTKIT_DOSBOX_CONF names.
//   3. Neither: C: is the start folder.
//
// Every problem (an unreadable file, a refused mount line, a missing folder)
// comes back as one line of text that says where it was written.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/dos/drive_map.h"

namespace lk::platform {

struct DriveSources {
  std::string drives_variable;             // LANTKIT_DRIVES
  std::optional<std::string> dosbox_conf;  // the option's file, else the variable's
  std::string home;                        // HOME, for "~" in mount lines
  std::string start_dir;
};

std::variant<DriveMap, std::string> SetUpDrives(const DriveSources& sources);

}  // namespace lk::platform
