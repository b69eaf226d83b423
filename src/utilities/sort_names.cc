#include "utilities/sort_names.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string_view>
#include <utility>

#include "platform/dos/dos_path.h"

namespace lk::utilities {

namespace {

// char_traits<char> compares as unsigned char, like memcmp, so CP437 letters
// above 127 sort after every ASCII character.
int Compare(std::string_view a, std::string_view b) { return a.compare(b); }

}  // namespace

void SortNames(std::vector<std::string>& names, int count, bool case_sensitive) {
  const auto n = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(names)));
  if (case_sensitive) {
    std::sort(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n));
    return;
  }
  // Keys are made once, not at every comparison: a list of hundreds of
  // thousands of names would otherwise upper-case each name many times over.
  std::vector<std::string> keys;
  keys.reserve(n);
  for (std::size_t k = 0; k < n; ++k) keys.push_back(platform::AsciiUpper(names[k]));
  const auto less = [&](std::size_t a, std::size_t b) {
    const int by_key = Compare(keys[a], keys[b]);
    return by_key != 0 ? by_key < 0 : Compare(names[a], names[b]) < 0;
  };
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (std::is_sorted(order.begin(), order.end(), less)) return;
  std::sort(order.begin(), order.end(), less);
  std::vector<std::string> sorted;
  sorted.reserve(n);
  for (std::size_t k : order) sorted.push_back(std::move(names[k]));
  std::move(sorted.begin(), sorted.end(), names.begin());
}

}  // namespace lk::utilities
