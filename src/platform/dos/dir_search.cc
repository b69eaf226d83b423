#include "platform/dos/dir_search.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/dos/dos_path.h"

namespace lk::platform {

namespace {

// A name as a DOS directory entry holds it: 8 + 3 characters, blank-padded,
// in capitals.
using Fields = std::array<char, 11>;

void Spread(std::string_view part, Fields& fields, std::size_t at, std::size_t width) {
  const std::string upper = AsciiUpper(part.substr(0, width));
  std::copy(upper.begin(), upper.end(), fields.begin() + static_cast<std::ptrdiff_t>(at));
}

Fields ToFields(std::string_view name) {
  Fields fields;
  fields.fill(' ');
  const std::size_t dot = name.rfind('.');
  // The last dot splits the name, so "A.B.C" gives "A.B" and "C". Without a dot, substr takes the
  // whole name and the extension stays blank.
  Spread(name.substr(0, dot), fields, 0, 8);
  if (dot != std::string_view::npos) Spread(name.substr(dot + 1), fields, 8, 3);
  return fields;
}

// "*" stands for "?" up to the end of its field.
void ExpandStars(Fields& fields, std::size_t at, std::size_t width) {
  const auto first = fields.begin() + static_cast<std::ptrdiff_t>(at);
  const auto last = first + static_cast<std::ptrdiff_t>(width);
  // Without a star, find returns last and nothing changes. Stars past the field's width are
  // already cut, so "ABCDEFGH*" acts as "ABCDEFGH".
  std::fill(std::find(first, last, '*'), last, '?');
}

}  // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  const Fields file = ToFields(name);
  Fields wild = ToFields(pattern);
  ExpandStars(wild, 0, 8);
  ExpandStars(wild, 8, 3);
  for (std::size_t i = 0; i < wild.size(); ++i) {
    if (wild[i] != '?' && wild[i] != file[i]) return false;
  }
  return true;
}

bool SearchCandidate(std::string_view name, std::string_view pattern) {
  return IsLegal83Name(name) && !DeviceName(name) && MatchesDosPattern(name, pattern);
}

namespace {

unsigned char UpperByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// The first eight bytes of a name in capitals, as one number that orders as
// they do (a shorter name pads with zero bytes, so it comes first).
std::uint64_t Prefix(const std::string& name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) key = key << 8 | (i < name.size() ? UpperByte(name[i]) : 0U);
  return key;
}

}  // namespace

bool CaseBlindLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = UpperByte(a[i]);
    const unsigned char y = UpperByte(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void SortCaseBlind(std::vector<std::string>::iterator first,
                   std::vector<std::string>::iterator last) {
  if (std::is_sorted(first, last, [](const std::string& a, const std::string& b) {
        return CaseBlindLess(a, b);
      }))
    return;
  // Sorted as small (prefix, index) pairs rather than as the strings: the
  // pairs of a large folder stay few cache lines apart, and nearly every
  // comparison of 8.3 names is settled by the prefix alone.
  struct Keyed {
    std::uint64_t prefix;
    std::size_t index;
  };
  const auto n = static_cast<std::size_t>(last - first);
  std::vector<Keyed> keyed(n);
  for (std::size_t i = 0; i < n; ++i) keyed[i] = {Prefix(first[static_cast<std::ptrdiff_t>(i)]), i};
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return CaseBlindLess(first[a.index], first[b.index]);
  });
  // The names move into their places by following each cycle of the
  // permutation once, so no second list of them is ever held.
  std::vector<bool> placed(n, false);
  for (std::size_t start = 0; start < n; ++start) {
    if (placed[start]) continue;
    std::string held = std::move(first[static_cast<std::ptrdiff_t>(start)]);
    std::size_t at = start;
    for (;;) {
      placed[at] = true;
      const std::size_t from = keyed[at].index;
      if (from == start) break;
      first[static_cast<std::ptrdiff_t>(at)] = std::move(first[static_cast<std::ptrdiff_t>(from)]);
      at = from;
    }
    first[static_cast<std::ptrdiff_t>(at)] = std::move(held);
  }
}

void SortCaseBlind(std::vector<std::string>& names) { SortCaseBlind(names.begin(), names.end()); }

std::optional<std::string> DirSearch::First(std::vector<std::string> snapshot) {
  names_ = std::move(snapshot);
  next_ = 0;
  return Next();
}

std::optional<std::string> DirSearch::Next() {
  // The index stays at the end once there, so repeated calls keep returning nothing.
  if (next_ >= names_.size()) return std::nullopt;
  return names_[next_++];
}

}  // namespace lk::platform
