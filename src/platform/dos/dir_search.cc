#include "platform/dos/dir_search.h"

#include <algorithm>
#include <array>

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
  Spread(name.substr(0, dot), fields, 0, 8);
  if (dot != std::string_view::npos) Spread(name.substr(dot + 1), fields, 8, 3);
  return fields;
}

// "*" stands for "?" up to the end of its field.
void ExpandStars(Fields& fields, std::size_t at, std::size_t width) {
  const auto first = fields.begin() + static_cast<std::ptrdiff_t>(at);
  const auto last = first + static_cast<std::ptrdiff_t>(width);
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

void SortCaseBlind(std::vector<std::string>& names) {
  struct Keyed {
    std::string key;
    std::string name;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) {
    std::string key = AsciiUpper(name);
    keyed.push_back({std::move(key), std::move(name)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int by_key = a.key.compare(b.key);
    return by_key != 0 ? by_key < 0 : a.name < b.name;
  });
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].name);
}

std::optional<std::string> DirSearch::First(std::vector<std::string> snapshot) {
  names_ = std::move(snapshot);
  next_ = 0;
  return Next();
}

std::optional<std::string> DirSearch::Next() {
  if (next_ >= names_.size()) return std::nullopt;
  return names_[next_++];
}

}  // namespace lk::platform
