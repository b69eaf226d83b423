// Sorting the name list of file maintenance: entries 1..count of a string
// list, in place, ascending. Keys compare byte by byte as unsigned character
// codes, a key that is the beginning of another being the smaller; without
// case sensitivity the key of an entry is the entry with a..z in capitals, so
// names differing only in letter case sort next to each other, and among
// those the entries themselves decide (by bytes), so the order never depends
// on the order the folder gave.
//
// Without case, the order is the directory search's own: O(n log n) whatever
// the starting order, and a list already in order (as the search hands its
// names out) is only checked, once.
#pragma once

#include <string>
#include <vector>

namespace lk::utilities {

// Entries 1..count are names[0..count-1]; count is held to the list's size,
// and entries past it stay where they are.
void SortNames(std::vector<std::string>& names, int count, bool case_sensitive);

}  // namespace lk::utilities
