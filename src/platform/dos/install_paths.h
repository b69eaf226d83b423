// Where an installed program keeps the files it ships: beside the program's
// own folder, as the installation laid them out (/usr/bin/lantkit and
// /usr/share/lantkit/, /opt/lk/bin/lantkit and /opt/lk/share/lantkit/). The
// way from the program's folder to its data folder is fixed by the build
// (LK_DATA_FROM_BIN, "../share/lantkit" for the usual layout), so a moved
// installation still finds its files, and a build tree, which has no such
// folder, finds none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lk::platform {

// The data folder that belongs to a program at `program_path` (an absolute
// path to the program's file), whether or not it exists.
std::string DataFolderFor(const std::string& program_path, std::string_view data_from_bin);

// The installed file `name` of the running program, when it is there.
std::optional<std::string> InstalledDataFile(std::string_view name);

}  // namespace lk::platform
