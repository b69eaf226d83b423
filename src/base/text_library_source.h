// The text library's readable source and the logic that turns it into the
// binary file the program reads. The library holds the words of nearly every
// screen, addressed by line number; the source keeps them reviewable in UTF-8
// and the build refuses a library that would leave a screen short of a line or
// spill a line out of its window, because the program prints what it reads
// without checking.
//
// Source (UTF-8): one record per row, "NNN|text". NNN is the line number, rows
// in rising order, each number once; the text after the first "|" is the line,
// at most 70 CP437 characters, trailing blanks dropped, leading blanks kept.
// Rows that are empty or start with "#" are comments. Lines not given are
// blank records.
//
// Binary (CP437, no separators):
//   bytes 0..68            preamble: an identification text, blank-padded; it
//                          belongs to no line
//   bytes 70*N-1..70*N+68  line N, N = 1..592: the text left-aligned and
//                          padded with blanks to 70 bytes
// so the file is 69 + 70 * 592 bytes and every line the program reads exists.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lk::core {

inline constexpr std::size_t kTextRecordSize = 70;
inline constexpr std::size_t kTextPreambleSize = 69;
inline constexpr int kHighestTextLine = 592;
inline constexpr std::size_t kTextLibrarySize =
    kTextPreambleSize + kTextRecordSize * static_cast<std::size_t>(kHighestTextLine);

// One record of the source, its text already in CP437.
struct TextSourceLine {
  int number = 0;
  std::string text;
  int source_row = 0;  // 1-based row in the source file
};

// A reason the source cannot be built. source_row is 0 when the problem is a
// line the source lacks rather than a row it has.
struct TextSourceProblem {
  int source_row = 0;
  int number = 0;
  std::string message;
};

struct TextSource {
  std::vector<TextSourceLine> lines;  // in rising line order
  std::vector<TextSourceProblem> problems;
};

// Lines 'first'..'last' are read by 'screen' and must each be there, between
// min_width and max_width CP437 characters long (the room their window gives).
// With left_margin, a line that is not empty starts with a blank, because the
// screen prints it from the first inner column, against the window's frame.
struct TextLineUse {
  int first;
  int last;
  int min_width;
  int max_width;
  std::string_view screen;
  bool left_margin = false;
};

// Every line the program reads, in rising order.
std::span<const TextLineUse> TextLinesUsed();

// Reads the rows of a source; problems of syntax, numbering, length and code
// page are collected, not thrown, so one build reports all of them.
TextSource ParseTextLibrarySource(std::string_view utf8);

// Problems of the parsed lines against the screens that read them: missing
// lines, lines too wide for their place, joined texts that do not fit.
std::vector<TextSourceProblem> CheckTextLibraryUse(const std::vector<TextSourceLine>& lines);

// Parse and use check together: every reason the source cannot be built.
std::vector<TextSourceProblem> FindTextLibraryProblems(const TextSource& source);

// The binary file for the lines (which must fit their records).
std::string BuildTextLibraryImage(const std::vector<TextSourceLine>& lines);

// "file:row: line N: message", the form compilers use, so editors can jump.
std::string DescribeProblem(std::string_view file_name, const TextSourceProblem& problem);

}  // namespace lk::core
