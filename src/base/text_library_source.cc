/*
 * Turns the UTF-8 source of the text library into numbered code page 437 lines, checks them
 * against the room the screens have for them, and lays them out as the image of the data file.
 * Parsing records a problem for a refused row and goes on, so one run can report several faults.
 * The checks then look the accepted lines up by number, one at a time and as the joined texts that
 * dialogs build from them. The lookup is a binary search, so the lines must stay in rising order,
 * as the parser delivers them. Building the image checks nothing itself and relies on the numbers
 * and widths having passed the parser.
 */
#include "base/text_library_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "base/version.h"
#include "platform/machine/cp437.h"

namespace lk::core {

namespace {

// The record size as an int, because the widths it is compared with are int as well.
constexpr int kRecord = static_cast<int>(kTextRecordSize);

// Room from an inner column of the value prompts' windows (the small one is
// 51 columns wide inside, the large one 61) up to the blank column that keeps
// a text off the right frame.
constexpr int SmallWindowRoom(int column) { return 51 - column; }
// Inner columns count from 1. LargeWindowRoom(20) is 41: the text may fill columns 20 to 60, and
// column 61 stays blank.
constexpr int LargeWindowRoom(int column) { return 61 - column; }
// A label on the row of its entry field must end before the blank that
// separates it from the field.
constexpr int LabelRoom(int label_column, int field_column) {
  // LabelRoom(3, 32) is 28: the label may fill columns 3 to 30, column 31 is the blank, and the
  // field starts at 32.
  return field_column - label_column - 1;
}

// These names are put into problem messages after "read by" or in brackets, so they must read as
// plain phrases. The widths they mention exceed a 70-byte record, which is why the table entries
// using them have the record itself as their limit.
constexpr std::string_view kStatusLine = "the status line (centred in 80 columns)";
constexpr std::string_view kAbout = "the About window (71 columns)";
constexpr std::string_view kMenuHelp = "the menu help window (75 columns)";

// Every line a screen reads. Lines between the ranges are read by nobody;
// within the help windows some lines are printed and scrolled out of sight
// at once, and they are listed all the same because they are read.
constexpr TextLineUse kLinesUsed[] = {
    {1, 1, 0, kRecord, "the exit screen's top bar, before \" Lanternkit \""},
    {3, 3, 0, kRecord, "the exit screen's top bar, after \" Lanternkit \""},
    {8, 9, 0, kRecord, "the exit screen, centred on rows 7 and 9"},
    {16, 18, 0, kRecord, "the exit screen, centred on rows 3, 5 and 12"},
    {59, 59, 0, kRecord, "the exit question of the right mouse button"},
    {67, 74, 0, kRecord, "the first-run alert"},
    {77, 77, 0, kRecord, "the first-run alert"},
    {87, 87, 0, kRecord, "the viewer's report of a missing file, after its name"},
    {102, 102, 0, kRecord, "the viewer's report of a missing file, first row"},
    {126, 135, 0, kRecord, "the settings questions and the tone list's status line"},
    {138, 144, 0, kRecord, "the settings questions"},
    {153, 154, 0, kRecord, kStatusLine},
    {155, 155, 0, LabelRoom(3, 32), "the editor prompt's label, before its box"},
    {156, 156, 0, kRecord, kStatusLine},
    {157, 157, 0, 12, "the title of the saver minutes list (14 wide)"},
    {158, 158, 0, kRecord, kStatusLine},
    {159, 159, 0, LabelRoom(3, 32), "the viewer prompt's label, before its box"},
    {160, 160, 0, SmallWindowRoom(3), "the viewer prompt's hint"},
    {161, 161, 0, LargeWindowRoom(20), "the node directory prompt's heading"},
    {162, 162, 0, LargeWindowRoom(5), "the node directory prompt's hint"},
    {169, 169, 0, kRecord, kStatusLine},
    {170, 170, 0, LabelRoom(10, 31), "the setup file 1 prompt's label"},
    {171, 171, 0, SmallWindowRoom(9), "the setup file 1 prompt's hint"},
    {172, 172, 0, LabelRoom(13, 33), "the setup number 3 prompt's label"},
    {173, 173, 0, SmallWindowRoom(5), "the setup number 3 prompt's hint"},
    {174, 174, 0, LabelRoom(13, 34), "the setup number 4 prompt's label"},
    {175, 175, 0, SmallWindowRoom(4), "the setup number 4 prompt's hint"},
    {176, 176, 0, LabelRoom(9, 38), "the setup number 1 prompt's label"},
    {177, 177, 0, SmallWindowRoom(11), "the setup number 1 prompt's hint"},
    {178, 178, 0, LabelRoom(11, 31), "the setup file 2 prompt's label"},
    {179, 179, 0, SmallWindowRoom(7), "the setup file 2 prompt's hint"},
    {180, 180, 0, LabelRoom(9, 33), "the setup file 3 prompt's label"},
    {181, 181, 0, SmallWindowRoom(8), "the setup file 3 prompt's hint"},
    {187, 187, 0, LabelRoom(11, 35), "the setup number 2 prompt's label"},
    {188, 188, 0, SmallWindowRoom(3), "the setup number 2 prompt's hint"},
    {189, 189, 0, kRecord, kStatusLine},
    {190, 190, 0, LabelRoom(12, 33), "the setup time 1 prompt's label"},
    {191, 191, 0, SmallWindowRoom(10), "the setup time 1 prompt's hint"},
    {192, 192, 0, LabelRoom(13, 32), "the setup time 2 prompt's label"},
    {193, 193, 0, SmallWindowRoom(11), "the setup time 2 prompt's hint"},
    {197, 197, 0, LabelRoom(12, 32), "the upgrade number prompt's label"},
    {198, 198, 0, SmallWindowRoom(5), "the upgrade number prompt's hint"},
    {199, 201, 0, 31, "the memory panel's frame, from column 50"},
    {202, 203, 0, kRecord, "the memory panel's labels"},
    {204, 205, 43, 43, "the title-screen banner, a box 43 wide"},
    {208, 209, 43, 43, "the title-screen banner, a box 43 wide"},
    {215, 215, 0, kRecord, kStatusLine},
    {216, 216, 0, kRecord, kAbout},
    {217, 265, 0, kRecord, kAbout, true},
    {270, 270, 0, kRecord, "the hot-keys help window (75 columns)"},
    {272, 288, 0, kRecord, "the hot-keys help window (75 columns)", true},
    {292, 292, 0, kRecord, kMenuHelp},
    {294, 327, 0, kRecord, kMenuHelp, true},
    {334, 416, 0, kRecord, kMenuHelp, true},
    {570, 580, 0, kRecord, kAbout, true},
    {582, 592, 0, kRecord, kAbout, true},
};

// Lines that the program shows together: joined directly, with 'added'
// characters of its own, and, in an alert, broken into rows at every "|".
struct JoinedText {
  std::array<int, 7> lines;  // a 0 ends the list
  // CheckJoined adds this to the width of each row, so a nonzero value suits only a text of one
  // row. The exit screen's bar has 12, the length of " Lanternkit " with its two blanks.
  int added;
  int max_width;  // of every row
  int max_rows;
  bool in_alert;
  std::string_view screen;
};

// The alert widths leave two columns of margin on each side of the box; the
// memory panel's figures get 9 columns (" 9999999K"; a larger figure is shown
// in the next unit) and a blank before its frame.
constexpr JoinedText kJoinedTexts[] = {
    {{1, 3}, 12, 76, 1, false, "the exit screen's top bar from column 5"},
    {{59}, 0, 22, 1, true, "the exit question box (26 wide)"},
    {{69, 70, 71, 72, 73, 74, 77}, 0, 63, 10, true, "the first-run alert (67 x 14)"},
    {{68, 70, 71, 72, 73, 74, 77}, 0, 63, 10, true, "the first-run alert (67 x 14)"},
    {{144, 126, 127}, 0, 47, 3, true, "the memory display question (51 x 5)"},
    {{144, 128, 129}, 0, 47, 3, true, "the memory display question (51 x 5)"},
    {{144, 130, 127}, 0, 47, 3, true, "the sound question (51 x 5)"},
    {{144, 131, 129}, 0, 47, 3, true, "the sound question (51 x 5)"},
    {{144, 134, 127}, 0, 47, 3, true, "the super shell question (51 x 5)"},
    {{144, 135, 129}, 0, 47, 3, true, "the super shell question (51 x 5)"},
    {{144, 138, 127}, 0, 47, 3, true, "the clock question (51 x 5)"},
    {{144, 139, 129}, 0, 47, 3, true, "the clock question (51 x 5)"},
    {{144, 140, 127}, 0, 47, 3, true, "the 12/24 hour question (51 x 5)"},
    {{144, 141, 129}, 0, 47, 3, true, "the 12/24 hour question (51 x 5)"},
    {{144, 142, 127}, 0, 47, 3, true, "the clock seconds question (51 x 5)"},
    {{144, 143, 129}, 0, 47, 3, true, "the clock seconds question (51 x 5)"},
    {{132, 133}, 0, 80, 1, false, "the tone list's status line"},
    {{202}, 9, 18, 1, false, "the memory panel's row 21, columns 60..77"},
    {{203}, 9, 21, 1, false, "the memory panel's row 22, columns 57..77"},
};

// In code page 437 one byte fills one column, so the size is the width. This holds only after
// conversion: an "é" is two bytes in UTF-8 but one column on the screen.
int Width(std::string_view cp437) { return static_cast<int>(cp437.size()); }

std::string Decimal(int n) { return std::to_string(n); }

std::string CodePointName(char32_t cp) {
  // Room for "U+", up to eight hex digits and the closing NUL. Short values are padded to four
  // digits, so 0xE9 becomes U+00E9.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// Why a text does not convert, for the message; the converter only says that
// it does not.
std::string WhyNotCp437(std::string_view utf8) {
  // The loop has no step of its own: DecodeUtf8 moves i past the character it reads.
  for (std::size_t i = 0; i < utf8.size();) {
    // Kept because decoding moves i. The message counts bytes from 1 within the text after the
    // bar, not within the whole source row.
    const std::size_t at = i;
    const char32_t cp = platform::cp437_detail::DecodeUtf8(utf8, i);
    if (cp == 0xFFFFFFFF) return "is not valid UTF-8 at byte " + Decimal(static_cast<int>(at) + 1);
    if (platform::cp437_detail::ByteForCodePoint(cp) < 0) {
      return "holds " + CodePointName(cp) + ", which code page 437 lacks";
    }
  }
  // Reached only when each character decodes and has a code page byte of its own, so that there is
  // no single character to name.
  return "does not convert to code page 437";
}

// Control characters would reach the screen as themselves and are invisible
// in an editor; the glyphs of codes 1..31 are written as their symbols.
bool HasControlCharacter(std::string_view utf8) {
  return std::any_of(utf8.begin(), utf8.end(), [](char c) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // for control codes without this cast. As unsigned values they are 0x80 or more, so testing
    // byte by byte is enough. A tab counts as a control character here.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

std::optional<int> ParseNumber(std::string_view digits) {
  // Four digits at most keep n at 9999 or below, so the sum cannot overflow. Leading zeros are
  // accepted ("007" gives 7), but a blank before the bar is not. A 0 passes here and is refused by
  // NumberingProblem.
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The image is filled with blanks anyway, so trailing ones carry no meaning and must not count
// towards a line's width. A text of blanks alone becomes empty but still counts as a line that is
// present.
std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Only the first nonblank character of the row decides, so a "#" after the bar, as in "12|# 1", is
// ordinary text.
bool IsCommentRow(std::string_view row) {
  const auto first = row.find_first_not_of(' ');
  return first == std::string_view::npos || row[first] == '#';
}

// Where the numbering stands while the rows are read.
struct Numbering {
  // 0 means that no line has been taken yet; it cannot clash with a real number, since those start
  // at 1.
  int previous = 0;
  int previous_row = 0;
};

std::optional<std::string> NumberingProblem(int number, const Numbering& numbering) {
  if (number < 1 || number > kHighestTextLine) {
    return "is outside 1.." + Decimal(kHighestTextLine);
  }
  if (number == numbering.previous) {
    return "is given twice (also on row " + Decimal(numbering.previous_row) + ")";
  }
  if (number < numbering.previous) {
    return "is out of order: it follows line " + Decimal(numbering.previous);
  }
  return std::nullopt;
}

// Returns the end of a sentence, or nothing when the text is good. The caller may use cp437 only
// in the latter case, because it is also filled when the text proves too long. The length is
// measured after conversion, so 70 accented letters fit although they take 140 bytes in UTF-8.
std::optional<std::string> TextProblem(std::string_view utf8, std::string& cp437) {
  if (HasControlCharacter(utf8)) return std::string("holds a control character");
  auto converted = platform::Utf8ToCp437(utf8);
  if (!converted) return WhyNotCp437(utf8);
  cp437 = std::move(*converted);
  if (cp437.size() > kTextRecordSize) {
    return "is " + Decimal(Width(cp437)) + " characters long; a record holds " + Decimal(kRecord);
  }
  return std::nullopt;
}

void ParseRecord(std::string_view row, int row_number, Numbering& numbering, TextSource& out) {
  const auto bar = row.find('|');
  const auto number =
      bar == std::string_view::npos ? std::nullopt : ParseNumber(row.substr(0, bar));
  if (!number) {
    out.problems.push_back({row_number, 0, "a record is NNN|text, with the line number first"});
    return;
  }
  if (auto why = NumberingProblem(*number, numbering)) {
    out.problems.push_back({row_number, *number, *why});
    return;
  }
  // Done before the text is checked, so a line with refused text still counts for order and
  // repeats. A row refused for its number leaves the numbering alone: after 10, a 9 is refused and
  // 11 is still accepted.
  numbering = {*number, row_number};
  std::string cp437;
  if (auto why = TextProblem(TrimTrailingBlanks(row.substr(bar + 1)), cp437)) {
    out.problems.push_back({row_number, *number, "has text that " + *why});
    return;
  }
  out.lines.push_back({*number, std::move(cp437), row_number});
}

// Needs the lines in rising order of number. The pointer leads into the vector, so it holds only
// while the vector is unchanged; it is null when the line is absent.
const TextSourceLine* FindLine(const std::vector<TextSourceLine>& lines, int number) {
  const auto it =
      std::lower_bound(lines.begin(), lines.end(), number,
                       [](const TextSourceLine& line, int n) { return line.number < n; });
  return it != lines.end() && it->number == number ? &*it : nullptr;
}

void CheckUse(const TextLineUse& use, const std::vector<TextSourceLine>& lines,
              std::vector<TextSourceProblem>& problems) {
  for (int n = use.first; n <= use.last; ++n) {
    const TextSourceLine* line = FindLine(lines, n);
    if (line == nullptr) {
      // Row 0 says that no source row exists to point at. FindTextLibraryProblems recognises
      // missing lines by it.
      problems.push_back({0, n, "is missing (read by " + std::string(use.screen) + ")"});
      continue;
    }
    const int width = Width(line->text);
    // With a minimum of 0 an empty line passes. The banner lines have 43 as both limits, and as
    // trailing blanks are already gone, their last column must hold a visible character.
    if (width > use.max_width || width < use.min_width) {
      const std::string room = use.min_width == use.max_width ? "exactly " + Decimal(use.max_width)
                                                              : "at most " + Decimal(use.max_width);
      problems.push_back({line->source_row, n,
                          "is " + Decimal(width) + " characters wide; " + room + " fit (" +
                              std::string(use.screen) + ")"});
    }
    if (use.left_margin && !line->text.empty() && line->text[0] != ' ') {
      problems.push_back(
          {line->source_row, n,
           "touches the left frame of " + std::string(use.screen) + ": start it with a blank"});
    }
  }
}

std::string JoinedNames(const JoinedText& joined) {
  std::string names;
  for (int n : joined.lines) {
    if (n == 0) break;
    names += (names.empty() ? "" : "+") + Decimal(n);
  }
  return (joined.lines[1] == 0 ? "line " : "lines ") + names;
}

// Rows of a joined text as shown: split at "|" in an alert, one row elsewhere.
std::vector<std::string_view> ShownRows(std::string_view text, bool in_alert) {
  std::vector<std::string_view> rows;
  // Outside an alert a "|" is printed like any other character and counts towards the width.
  if (!in_alert) return {text};
  std::size_t start = 0;
  for (std::size_t bar; (bar = text.find('|', start)) != std::string_view::npos; start = bar + 1) {
    rows.push_back(text.substr(start, bar - start));
  }
  // The rest after the last bar is a row even when it is empty, so "a|b|" makes three rows. The
  // rows are views into the text, which must outlive them.
  rows.push_back(text.substr(start));
  return rows;
}

void CheckJoined(const JoinedText& joined, const std::vector<TextSourceLine>& lines,
                 std::vector<TextSourceProblem>& problems) {
  std::string text;
  int first_row = 0;
  for (int n : joined.lines) {
    if (n == 0) break;
    const TextSourceLine* line = FindLine(lines, n);
    if (line == nullptr) return;  // already reported as missing
    // A fault of the joined text is reported at the source row of its first part, with line number
    // 0 because no single line is to blame.
    if (first_row == 0) first_row = line->source_row;
    text += line->text;
  }
  const auto rows = ShownRows(text, joined.in_alert);
  const std::string where = JoinedNames(joined) + " in " + std::string(joined.screen) +
                            (joined.lines[1] == 0 ? " makes" : " make");
  if (static_cast<int>(rows.size()) > joined.max_rows) {
    problems.push_back({first_row, 0,
                        where + " " + Decimal(static_cast<int>(rows.size())) +
                            " rows; there is room for " + Decimal(joined.max_rows)});
  }
  for (std::string_view row : rows) {
    const int width = Width(row) + joined.added;
    if (width > joined.max_width) {
      problems.push_back({first_row, 0,
                          where + " a row " + Decimal(width) + " wide; there is room for " +
                              Decimal(joined.max_width)});
    }
  }
}

std::string Preamble() {
  std::string preamble = std::string(kProgramTitle) + " text library, 70-byte lines";
  preamble.resize(kTextPreambleSize, ' ');
  return preamble;
}

}  // namespace

std::span<const TextLineUse> TextLinesUsed() { return kLinesUsed; }

TextSource ParseTextLibrarySource(std::string_view utf8) {
  TextSource out;
  Numbering numbering;
  int row_number = 0;
  for (std::size_t start = 0; start < utf8.size();) {
    auto end = utf8.find('\n', start);
    // The last row may lack a line end. When it has one, start lands on the end of the source and
    // no extra empty row is counted.
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view row = utf8.substr(start, end - start);
    // Without this, a source with CR LF line ends would have its records refused for holding a
    // control character.
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    start = end + 1;
    // Comment and blank rows count too, so the numbers in messages agree with those an editor
    // shows.
    ++row_number;
    if (!IsCommentRow(row)) ParseRecord(row, row_number, numbering, out);
  }
  return out;
}

std::vector<TextSourceProblem> CheckTextLibraryUse(const std::vector<TextSourceLine>& lines) {
  std::vector<TextSourceProblem> problems;
  for (const TextLineUse& use : kLinesUsed) CheckUse(use, lines, problems);
  // A joined text with an absent part is skipped without a message; that is enough because each of
  // its lines also stands in kLinesUsed and was reported by the loop before.
  for (const JoinedText& joined : kJoinedTexts) CheckJoined(joined, lines, problems);
  return problems;
}

std::vector<TextSourceProblem> FindTextLibraryProblems(const TextSource& source) {
  std::vector<TextSourceProblem> problems = source.problems;
  // A row refused while parsing leaves its line out; saying so again as a
  // missing line would only repeat the same fault.
  const auto refused = [&](const TextSourceProblem& problem) {
    // Matching by number hides a missing line only if its own row was refused. A row whose number
    // could not be read carries 0, which matches no missing line, so the line it was meant to be
    // is still reported.
    return problem.source_row == 0 &&
           std::any_of(source.problems.begin(), source.problems.end(),
                       [&](const TextSourceProblem& p) { return p.number == problem.number; });
  };
  for (auto& problem : CheckTextLibraryUse(source.lines)) {
    if (!refused(problem)) problems.push_back(std::move(problem));
  }
  return problems;
}

std::string BuildTextLibraryImage(const std::vector<TextSourceLine>& lines) {
  std::string image = Preamble();
  // The blanks make lines that the source does not give read as empty texts.
  image.resize(kTextLibrarySize, ' ');
  for (const TextSourceLine& line : lines) {
    const auto offset = kTextRecordSize * static_cast<std::size_t>(line.number) - 1;
    // Replaces as many bytes as it inserts, so the image keeps its size and the blanks behind a
    // short text remain. A text longer than a record would run into the next line.
    image.replace(offset, line.text.size(), line.text);
  }
  return image;
}

std::string DescribeProblem(std::string_view file_name, const TextSourceProblem& problem) {
  std::string where(file_name);
  if (problem.source_row > 0) where += ":" + Decimal(problem.source_row);
  where += ": ";
  if (problem.number > 0) where += "line " + Decimal(problem.number) + " ";
  return where + problem.message;
}

}  // namespace lk::core
