// The host's own command-line options, taken off the front of the command
// line before the rest becomes the command tail the program reads as DOS
// passed it. They are long options only, so no DOS-style tail ("/ZeroByte;",
// "/?") is ever mistaken for one:
//
//   --help               the command-line syntax as plain lines, exit 0
//   --version            the program's name and version, exit 0
//   --dosbox-conf=FILE   (or "--dosbox-conf FILE") the drive map from the
//                        mount lines of FILE's [autoexec] section
//   --                   ends the options; everything after is the tail
//
// Options stop at the first word that is none of these, so "lantkit
// /ZeroByte;C:\X --help" truncates files as it always did.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::platform {

struct HostOptions {
  bool help = false;
  bool version = false;
  std::optional<std::string> dosbox_conf;
  std::vector<std::string> tail_words;  // the words of the DOS command line
  std::string problem;                  // set for a malformed option
};

HostOptions ParseHostOptions(const std::vector<std::string_view>& args);

// The tail DOS would pass: the words joined by single blanks.
std::string JoinTail(const std::vector<std::string>& words);

}  // namespace lk::platform
