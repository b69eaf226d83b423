// The files a DOS file pattern matches, as file maintenance and the
// zero-byte utility both need them: how many there are, their bare names in
// the order of the directory search, and the directory part under which those
// names are opened again. Only ordinary files take part (the directory search
// returns no folders, hidden or system files).
//
// The callers take count and names from one search: a second search would
// read and look at every entry of the folder again (the larger part of the
// time a folder of 30,000 names takes to list), and another node could add or
// remove files between the two.
//
// Counts are not cut to 16 bits: a host folder can hold far more matches than
// a DOS directory could, and every one of them is counted and listed rather
// than letting the count wrap into a wrong, negative or lost number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

inline constexpr std::int16_t kCountMatchesLocation = 4;

// Every name a new directory search with the pattern returns, in the
// search's order; their number is the count of matches. A folder that does
// not exist matches nothing unless `missing_folder_fails` (then it raises
// path not found, 76); an unmapped drive or a malformed pattern raises its
// failure.
std::vector<std::string> MatchingNames(core::Program& p, std::string_view pattern,
                                       bool missing_folder_fails = false);

// The number of those names.
int CountMatches(core::Program& p, std::string_view pattern);

// What both say when a pattern matches nothing.
inline constexpr std::string_view kNoMatchText =
    "No match to your file specification could be found.";

// The alert both show when a search or a file named by the pattern
// fails (an unmapped drive, a malformed name); every file is closed after.
// A `reason` (a program that could not start, and why) goes on a second line.
void ReportBadPattern(core::Program& p, std::string_view reason = {});

// What goes before a listed name: the pattern up to and
// including its last backslash (or slash, which the file layer reads as one);
// without either, a leading drive letter and colon; otherwise "".
std::string SpecDirectory(std::string_view pattern);

}  // namespace lk::utilities
