// The environment as the program sees it: the host's strings in their order,
// except that PATH is shown in DOS form (the host folders that lie on mapped
// drives, as DOS paths, joined by ";"; the others are left out, as a DOS
// program could not reach them). The host values stay available for starting
// child programs. The program's own file is named here as the host names it
// ("lantkit") where the program thinks of its DOS file name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drive_map.h"

namespace lk::platform {

class Environment {
 public:
  // host_strings are "NAME=value" entries in order; relative PATH folders
  // count from the drive map's start directory (the current host folder).
  Environment(std::vector<std::string> host_strings, const DriveMap& drives,
              std::string program_name = "lantkit");
  // The process environment and the file name the program was started as.
  static Environment FromHost(const DriveMap& drives, std::string_view argv0);

  int Count() const { return static_cast<int>(dos_strings_.size()); }
  // The n-th string (from 1) in DOS form; "" past the end, as DOS ends the
  // list with an empty string.
  std::string String(int n) const;
  // Value of a variable in DOS form, "" when unset. Names match without case,
  // the exact spelling first.
  std::string Get(std::string_view name) const;
  // The host's own value (host PATH, SHELL, COMSPEC) for starting programs.
  std::optional<std::string> HostGet(std::string_view name) const;
  const std::vector<std::string>& HostStrings() const { return host_strings_; }
  const std::string& ProgramName() const { return program_name_; }

 private:
  std::vector<std::string> host_strings_;
  std::vector<std::string> dos_strings_;
  std::string program_name_;
};

// The DOS form of a host PATH value: folders on mapped drives, in order.
std::string DosPathList(std::string_view host_path, const DriveMap& drives,
                        const std::string& base_dir);

}  // namespace lk::platform
