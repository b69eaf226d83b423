/*
 * Sorts the front of a name list in place, by plain string comparison or the directory search's
 * case-blind sort.
 */
#include "utilities/sort_names.h"

#include <algorithm>
#include <cstddef>

#include "platform/dos/dir_search.h"

namespace lk::utilities {

void SortNames(std::vector<std::string>& names, int count, bool case_sensitive) {
  // Clamped while still signed, so a count of -1 becomes 0 and sorts nothing instead of wrapping
  // to a huge size.
  const auto n = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(names)));
  if (case_sensitive) {
    std::sort(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n));
    return;
  }
  platform::SortCaseBlind(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace lk::utilities
