// The text library "Lantkit.dat": nearly every text the screens and dialogs
// show, addressed by line number, in one data file in the program home. Screens
// open it (config/text_library_open.h) before they read, because the main loop
// closes every file after each action.
//
// Layout: a flat file of 70-byte records without separators. The first 69 bytes
// belong to no line; line N (from 1) is the 70 bytes from byte offset 70 N - 1,
// so line 1 starts at offset 69 and line 2 at 139. A line is stored
// left-aligned and blank-padded; readers drop the trailing blanks and keep
// everything else as stored (leading blanks, control characters). A file of
// 70 N + 69 bytes holds lines 1..N. A line past the end of a shorter file reads
// as the empty text (a partly present last record gives what it holds).
#pragma once

#include <string>
#include <string_view>

namespace lk::core {

struct Program;

inline constexpr std::string_view kTextLibraryName = "Lantkit.dat";
inline constexpr int kTextLibraryChannel = 10;
inline constexpr int kTextLineLength = 70;

// Byte offset of line n in the file.
constexpr long long TextLineOffset(int n) { return 70LL * n - 1; }

// Line n (from 1) without its trailing blanks.
std::string GetTextLine(Program& p, int n);

// The same without leading blanks either, as the title and exit screens and
// the memory panel place their lines.
std::string GetTextLineLeftTrimmed(Program& p, int n);

}  // namespace lk::core
