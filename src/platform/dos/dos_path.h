// DOS path text, taken apart without touching the host. A DOS path is an
// optional drive prefix ("C:"), then components separated by backslashes or
// forward slashes; a leading separator starts at the drive's root. Path text is
// a CP437 byte string: bytes from 128 up are ordinary name characters, and
// only ASCII letters have a case, as in a DOS folder lookup.
//
// Also here: the 8.3 name rules a DOS program's view of a folder obeys, and
// the reserved device names, which name a device in every folder and with
// every extension ("NUL", "c:\pcb\nul.txt").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::platform {

// Longer path texts are refused as "path not found" (76); DOS's own limit is
// lower, but host folder names are not cut to 8.3 and may be longer.
inline constexpr std::size_t kMaxDosPath = 255;

struct DosPath {
  std::optional<char> drive;  // upper-case letter when the text names one
  bool from_root = false;     // a separator follows the drive prefix
  // Names between separators, in order; "." and ".." are kept for the drive
  // map to apply, empty names (doubled separators) are dropped.
  std::vector<std::string> components;
  bool trailing_separator = false;  // "C:\PCB\" names a folder, not a file
};

// Splits a path. Raises DosError 64 for an empty text, NUL or control bytes, a drive prefix
// that is not a letter, or a colon inside a name; 76 for an over-long text.
// Wildcards are left in; callers that need one file refuse them.
DosPath ParseDosPath(std::string_view text);

bool IsPathSeparator(char c);
bool HasWildcards(std::string_view name);

std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A legal DOS 8.3 name, compared without case: one to eight name characters,
// then optionally a dot and one to three more. Names starting with a dot are
// never legal (they are hidden on the host).
bool IsLegal83Name(std::string_view name);

// The device a component names, upper case ("NUL", "COM1"), or nothing. The
// part before the first dot decides.
std::optional<std::string> DeviceName(std::string_view component);

}  // namespace lk::platform
