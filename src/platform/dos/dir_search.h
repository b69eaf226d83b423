// Directory search as a DOS program sees it. A search takes a snapshot of one
// folder, read in one pass through the folder's descriptor and sorted in the
// case-blind order of a file list, and hands the matching names out one by
// one, so files created or deleted while the program walks the list do not
// disturb it.
//
// Only ordinary files take part: after following links, regular files; never
// folders, dangling links, devices, pipes or sockets (which are only looked
// at, never opened), never hidden names (starting with a dot), never names
// that are not legal 8.3 names (compared without case) or that a DOS program
// would reach as a device. Names come back as the host spells them.
//
// Wildcards follow the DOS 8+3 field rules: name and pattern are each spread
// into an 8-character name field and a 3-character extension field padded
// with blanks (longer parts cut); "*" fills the rest of its field with "?",
// anything after it in that field is ignored; "?" matches any character, the
// padding blank included. So "*" and "*." match only names without an
// extension, "*.*" every name, "ABC?.TXT" both ABC.TXT and ABCD.TXT, and
// "A*C.TXT" is "A*.TXT".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::platform {

bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// Whether a name takes part in a search with the pattern, before its file
// type is looked at: a legal 8.3 name, no device, matching the pattern.
bool SearchCandidate(std::string_view name, std::string_view pattern);

// The order of a listing: by the names in capitals (bytes compared as
// unsigned), names equal but for case by their bytes. O(n log n) whatever
// order the folder gives; a list already in order is only checked.
bool CaseBlindLess(std::string_view a, std::string_view b);
void SortCaseBlind(std::vector<std::string>& names);
void SortCaseBlind(std::vector<std::string>::iterator first,
                   std::vector<std::string>::iterator last);

// One search in progress: find first starts it, find next continues it.
class DirSearch {
 public:
  std::optional<std::string> First(std::vector<std::string> snapshot);
  std::optional<std::string> Next();

 private:
  std::vector<std::string> names_;
  std::size_t next_ = 0;
};

}  // namespace lk::platform
