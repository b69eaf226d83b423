// The DOS wildcard matcher against a model of the 8+3 field rules written
// apart from it (the input is a name, a NUL byte, then a pattern): name and
// pattern spread into an 8-character name field and a 3-character extension
// field, blank-padded and in capitals; "*" makes the rest of its field match
// anything; "?" matches any character, the padding blank too. Also: "*.*"
// matches every name, a name without wildcards matches itself in any case,
// and "*" matches exactly the names without an extension.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dir_search.h"
#include "platform/dos/dos_path.h"

namespace {

char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// One field of a directory entry: the part cut to `width`, padded.
std::string Field(std::string_view part, std::size_t width) {
  std::string f;
  for (std::size_t i = 0; i < width; ++i) f += i < part.size() ? Up(part[i]) : ' ';
  return f;
}

bool FieldMatches(std::string_view name_field, std::string_view pattern_field) {
  for (std::size_t i = 0; i < name_field.size(); ++i) {
    if (pattern_field[i] == '*') return true;
    if (pattern_field[i] != '?' && pattern_field[i] != name_field[i]) return false;
  }
  return true;
}

struct Split {
  std::string_view base, ext;
};
Split At(std::string_view s) {
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

bool Model(std::string_view name, std::string_view pattern) {
  const Split n = At(name);
  const Split w = At(pattern);
  return FieldMatches(Field(n.base, 8), Field(w.base, 8)) &&
         FieldMatches(Field(n.ext, 3), Field(w.ext, 3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::string_view name = bytes.substr(0, std::min(nul, bytes.size()));
  const std::string_view pattern = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);
  const std::string shown = lk::fuzz::Shown(bytes);
  LK_FUZZ_CHECK(lk::platform::MatchesDosPattern(name, pattern) == Model(name, pattern), shown);
  LK_FUZZ_CHECK(lk::platform::MatchesDosPattern(name, "*.*"), shown);
  if (!lk::platform::HasWildcards(name)) {
    LK_FUZZ_CHECK(lk::platform::MatchesDosPattern(name, name), shown);
    LK_FUZZ_CHECK(lk::platform::MatchesDosPattern(name, lk::platform::AsciiLower(name)), shown);
  }
  if (lk::platform::IsLegal83Name(name)) {
    LK_FUZZ_CHECK(
        lk::platform::MatchesDosPattern(name, "*") == (name.find('.') == std::string_view::npos),
        shown);
  }
  return 0;
}
