#include "utilities/sort_names.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/dos/dos_path.h"

namespace lk::utilities {

namespace {

// char_traits<char> compares as unsigned char, like memcmp, so CP437 letters
// above 127 sort after every ASCII character.
bool Less(std::string_view a, std::string_view b) { return a.compare(b) < 0; }

struct Range {
  std::ptrdiff_t low;
  std::ptrdiff_t high;
};

}  // namespace

void SortNames(std::vector<std::string>& names, int count, bool case_sensitive) {
  const std::ptrdiff_t n = std::clamp<std::ptrdiff_t>(count, 0, std::ssize(names));
  // Keys are made once, not at every comparison: a list of tens of thousands
  // of names would otherwise upper-case each name many times over.
  std::vector<std::string> upper;
  if (!case_sensitive) {
    upper.reserve(static_cast<std::size_t>(n));
    for (std::ptrdiff_t k = 0; k < n; ++k) upper.push_back(platform::AsciiUpper(names[k]));
  }
  std::vector<std::string>& keys = case_sensitive ? names : upper;
  const auto swap_entries = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
    std::swap(names[a], names[b]);
    if (!case_sensitive) std::swap(upper[a], upper[b]);
  };

  std::vector<Range> stack;
  stack.push_back({0, n - 1});
  while (!stack.empty()) {
    auto [low, high] = stack.back();
    stack.pop_back();
    while (low < high) {
      std::ptrdiff_t i = low;
      std::ptrdiff_t j = high;
      // A copy: the entry holding the pivot moves while the range is split.
      const std::string pivot = keys[(low + high) / 2];
      do {
        while (Less(keys[i], pivot)) ++i;
        while (Less(pivot, keys[j])) --j;
        if (i <= j) {
          swap_entries(i, j);
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - low < high - i) {
        if (i < high) stack.push_back({i, high});
        high = j;
      } else {
        if (low < j) stack.push_back({low, j});
        low = i;
      }
    }
  }
}

}  // namespace lk::utilities
