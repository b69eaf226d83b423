/*
 * Chooses one source for the drive map and never mixes two: the list in the variable goes to
 * Parse, mounts read from a file go to FromEntries. Either way the caller gets a finished map or
 * one line of text.
 */
#include "platform/dos/drive_setup.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/dos/dosbox_conf.h"

namespace lk::platform {

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t;") == std::string::npos; }

}  // namespace

std::variant<DriveMap, std::string> SetUpDrives(const DriveSources& sources) {
  // An empty dosbox_conf counts as none, so a blank variable still reaches Parse, which supplies
  // the default C:.
  if (!Blank(sources.drives_variable) || !sources.dosbox_conf || sources.dosbox_conf->empty()) {
    return DriveMap::Parse(sources.drives_variable, sources.start_dir);
  }
  const std::string& path = *sources.dosbox_conf;
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read (" + std::strerror(errno) + ")";
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return path + ": cannot be read";
  auto mounts = ReadDosboxMounts({text, path, sources.home});
  if (auto* problem = std::get_if<std::string>(&mounts)) return std::move(*problem);
  return DriveMap::FromEntries(std::get<std::vector<DriveEntry>>(mounts), sources.start_dir);
}

}  // namespace lk::platform
