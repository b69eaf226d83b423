/*
 * Takes DOS path text apart and judges single names by their bytes alone, keeping no state between
 * calls. ParseDosPath vets the whole text first, then peels off the drive prefix, then cuts the
 * rest at its separators; its result is still unresolved. Letter case is folded by hand for ASCII
 * only, so the outcome does not depend on the locale and bytes from 128 up pass through unchanged.
 */
#include "platform/dos/dos_path.h"

#include <algorithm>

#include "platform/dos/dos_error.h"

namespace lk::platform {

namespace {

constexpr std::string_view kDevices[] = {"NUL",  "CON",  "PRN",  "AUX",  "COM1", "COM2",
                                         "COM3", "COM4", "LPT1", "LPT2", "LPT3"};

// Characters a DOS directory entry cannot hold besides controls and blanks.
constexpr std::string_view kIllegal83 = "\"*+,./:;<=>?[\\]|";

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return UpperChar(c) >= 'A' && UpperChar(c) <= 'Z'; }

bool Legal83Char(char c) {
  // Where char is signed, a byte from 0x80 up would be negative and fail the range test below, so
  // it is compared unsigned.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return true;
  return u > 0x20 && u != 0x7F && kIllegal83.find(c) == std::string_view::npos;
}

void CheckBytes(std::string_view text) {
  if (text.empty()) throw DosError(dos_code::kBadFileName, "empty name");
  if (text.size() > kMaxDosPath) throw DosError(dos_code::kPathNotFound, "path too long");
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      throw DosError(dos_code::kBadFileName, "control character in path");
    }
  }
}

// "FOO." names the file FOO, as on DOS: an empty extension is no extension.
// "." and ".." keep their meaning.
std::string WithoutTrailingDots(std::string_view part) {
  // A part made of dots alone, even "...", comes back whole; "FOO.." is cut to "FOO".
  if (part.find_first_not_of('.') == std::string_view::npos) return std::string(part);
  return std::string(part.substr(0, part.find_last_not_of('.') + 1));
}

}  // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperChar);
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerChar);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperChar(x) == UpperChar(y);
         });
}

DosPath ParseDosPath(std::string_view text) {
  CheckBytes(text);
  DosPath path;
  if (text.size() >= 2 && text[1] == ':') {
    if (!IsLetter(text[0])) throw DosError(dos_code::kBadFileName, "bad drive");
    path.drive = UpperChar(text[0]);
    text.remove_prefix(2);
  }
  path.from_root = !text.empty() && IsPathSeparator(text.front());
  std::size_t start = 0;
  // The bound is inclusive: for "PCB\" start becomes 4, the size, and one last empty part is cut
  // and dropped before start moves to 5.
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsPathSeparator(text[end])) ++end;
    const std::string_view part = text.substr(start, end - start);
    if (part.find(':') != std::string_view::npos) {
      throw DosError(dos_code::kBadFileName, "colon in a name");
    }
    if (!part.empty()) path.components.emplace_back(WithoutTrailingDots(part));
    start = end + 1;
  }
  // A bare "C:\" has no component that could be a folder, so from_root alone describes it and this
  // stays false.
  path.trailing_separator =
      !text.empty() && IsPathSeparator(text.back()) && !path.components.empty();
  return path;
}

bool IsLegal83Name(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  // A second dot lands in the extension and is refused here: "A.B.C" has the extension "B.C",
  // which is short enough but holds an illegal character.
  return std::all_of(base.begin(), base.end(), Legal83Char) &&
         std::all_of(ext.begin(), ext.end(), Legal83Char);
}

std::optional<std::string> DeviceName(std::string_view component) {
  const std::string base = AsciiUpper(component.substr(0, component.find('.')));
  for (std::string_view device : kDevices) {
    // The whole base must match, so "nul.txt" is NUL while "COM10" is an ordinary name.
    if (base == device) return base;
  }
  return std::nullopt;
}

}  // namespace lk::platform
