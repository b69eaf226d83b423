// Sorting the name list of file maintenance: an iterative quicksort over
// entries 1..count of a string list, in place, ascending. Keys compare byte by
// byte as unsigned character codes, a key that is the beginning of another
// being the smaller; without case sensitivity the key of an entry is the entry
// with a..z in capitals, so names differing only in letter case sort next to
// each other.
//
// The partition is the classic one with the middle entry's key as the pivot,
// so the order of entries with equal keys is that of this very algorithm. The
// smaller part is always sorted first and the larger one waits on the stack,
// so the stack never holds more than log2(count) ranges.
#pragma once

#include <string>
#include <vector>

namespace lk::utilities {

// Entries 1..count are names[0..count-1]; count is held to the list's size,
// and entries past it stay where they are.
void SortNames(std::vector<std::string>& names, int count, bool case_sensitive);

}  // namespace lk::utilities
