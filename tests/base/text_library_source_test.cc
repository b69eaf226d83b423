#include "base/text_library_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace lk::core {
namespace {

using Rows = std::vector<std::string>;

// A source that every screen accepts: each line it reads, as short as its
// place allows.
Rows MinimalRows() {
  Rows rows;
  for (const TextLineUse& use : TextLinesUsed()) {
    for (int n = use.first; n <= use.last; ++n) {
      const std::string text(std::max(1, use.min_width), 'x');
      rows.push_back(std::to_string(n) + "|" + (use.left_margin ? " " + text : text));
    }
  }
  return rows;
}

std::string Joined(const Rows& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The bar belongs to the prefix so that 29 does not match the row of 294, and rfind from position
// 0 accepts a match at the row's start only. An absent number gives end(), so callers that
// dereference the result must ask for a row that exists.
Rows::iterator RowOf(Rows& rows, int number) {
  const std::string prefix = std::to_string(number) + "|";
  return std::find_if(rows.begin(), rows.end(),
                      [&](const std::string& row) { return row.rfind(prefix, 0) == 0; });
}

// Counts from 1, as source_row does.
int RowNumberOf(Rows& rows, int number) {
  return static_cast<int>(RowOf(rows, number) - rows.begin()) + 1;
}

// Replaces the whole row and writes the number without leading zeros, so RowOf can find the row
// again.
void SetLine(Rows& rows, int number, const std::string& text) {
  *RowOf(rows, number) = std::to_string(number) + "|" + text;
}

std::string Messages(const std::vector<TextSourceProblem>& problems) {
  std::string text;
  for (const auto& problem : problems) text += DescribeProblem("source", problem) + "\n";
  return text;
}

// Runs both steps, since the table below mixes rows that cannot be parsed with lines that parse
// but do not fit; both kinds are expected in the one result.
std::vector<TextSourceProblem> ProblemsOf(const Rows& rows) {
  return FindTextLibraryProblems(ParseTextLibrarySource(Joined(rows)));
}

TEST(TextLibrarySourceTest, MinimalSourceHasNoProblems) {
  EXPECT_TRUE(ProblemsOf(MinimalRows()).empty());
}

// One edit to the minimal source and the problem it must cause. The row is a function because
// edits insert, erase and swap rows, so the place is known only after the edit has run.
struct BadSource {
  const char* what;
  std::function<void(Rows&)> edit;
  int number;                     // of the problem; 0 for a joined text or a bad row
  std::function<int(Rows&)> row;  // where the build points; 0 for a missing line
  std::string message_part;
};

const BadSource kBadSources[] = {
    {"a used line is missing", [](Rows& r) { r.erase(RowOf(r, 204)); }, 204,
     [](Rows&) { return 0; }, "is missing"},
    {"a line longer than a record", [](Rows& r) { SetLine(r, 294, std::string(71, 'a')); }, 294,
     [](Rows& r) { return RowNumberOf(r, 294); }, "71 characters long"},
    {"a label too wide for its place before the field",
     [](Rows& r) { SetLine(r, 155, std::string(29, 'a')); }, 155,
     [](Rows& r) { return RowNumberOf(r, 155); }, "29 characters wide"},
    {"a help line against the window's left frame", [](Rows& r) { SetLine(r, 294, "Menus"); }, 294,
     [](Rows& r) { return RowNumberOf(r, 294); }, "left frame"},
    {"a banner row of the wrong width", [](Rows& r) { SetLine(r, 209, std::string(42, 'a')); }, 209,
     [](Rows& r) { return RowNumberOf(r, 209); }, "exactly 43"},
    {"a joined question too wide for its alert",
     [](Rows& r) { SetLine(r, 126, std::string(46, 'a')); }, 0,
     [](Rows& r) { return RowNumberOf(r, 144); }, "room for 47"},
    {"a joined message with too many alert rows",
     [](Rows& r) { SetLine(r, 69, "a|b|c|d|e|f|g|h|i|j|k"); }, 0,
     [](Rows& r) { return RowNumberOf(r, 69); }, "room for 10"},
    {"a number given twice", [](Rows& r) { r.insert(RowOf(r, 294) + 1, "294|again"); }, 294,
     [](Rows& r) { return RowNumberOf(r, 294) + 1; }, "given twice"},
    {"numbers out of order", [](Rows& r) { std::iter_swap(RowOf(r, 294), RowOf(r, 295)); }, 294,
     [](Rows& r) { return RowNumberOf(r, 294); }, "out of order"},
    {"line number 0", [](Rows& r) { r.insert(r.begin(), "0|x"); }, 0, [](Rows&) { return 1; },
     "outside 1..592"},
    {"a line beyond the last", [](Rows& r) { r.push_back("593|x"); }, 593,
     [](Rows& r) { return static_cast<int>(r.size()); }, "outside 1..592"},
    {"a row that is no record", [](Rows& r) { r.insert(r.begin(), "hello"); }, 0,
     [](Rows&) { return 1; }, "NNN|text"},
    {"a number with a letter in it", [](Rows& r) { r.insert(r.begin(), "1a|x"); }, 0,
     [](Rows&) { return 1; }, "NNN|text"},
    {"a character outside code page 437", [](Rows& r) { SetLine(r, 300, "5 \u20ac"); }, 300,
     [](Rows& r) { return RowNumberOf(r, 300); }, "U+20AC"},
    {"malformed UTF-8", [](Rows& r) { SetLine(r, 300, "ab\xC3("); }, 300,
     [](Rows& r) { return RowNumberOf(r, 300); }, "not valid UTF-8 at byte 3"},
    {"a control character", [](Rows& r) { SetLine(r, 300, "a\tb"); }, 300,
     [](Rows& r) { return RowNumberOf(r, 300); }, "control character"},
};

TEST(TextLibrarySourceTest, EachFaultIsReportedOnceWithItsLineAndRow) {
  for (const BadSource& bad : kBadSources) {
    SCOPED_TRACE(bad.what);
    Rows rows = MinimalRows();
    bad.edit(rows);
    const auto problems = ProblemsOf(rows);
    // Must be an ASSERT, because the checks below read problems[0].
    ASSERT_EQ(problems.size(), 1u) << Messages(problems);
    EXPECT_EQ(problems[0].number, bad.number);
    EXPECT_EQ(problems[0].source_row, bad.row(rows));
    EXPECT_NE(problems[0].message.find(bad.message_part), std::string::npos) << problems[0].message;
  }
}

TEST(TextLibrarySourceTest, ParsingKeepsLeadingBlanksAndConvertsToCp437) {
  const auto source = ParseTextLibrarySource(
      "# comment\r\n\r\n   # indented comment\r\n007|  ab  \r\n010|█│é\n011|\n");
  ASSERT_TRUE(source.problems.empty());
  ASSERT_EQ(source.lines.size(), 3u);
  EXPECT_EQ(source.lines[0].number, 7);
  EXPECT_EQ(source.lines[0].text, "  ab");
  EXPECT_EQ(source.lines[0].source_row, 4);
  EXPECT_EQ(source.lines[1].text, "\xDB\xB3\x82");
  EXPECT_EQ(source.lines[2].text, "");
}

TEST(TextLibraryImageTest, LineNStartsAtOffset70NMinus1BlankPadded) {
  const std::vector<TextSourceLine> lines = {
      {1, "first", 1}, {2, "second", 2}, {300, "\xDB middle", 3}, {592, "last", 4}};
  const std::string image = BuildTextLibraryImage(lines);
  ASSERT_EQ(image.size(), 69u + 70u * 592u);
  for (const TextSourceLine& line : lines) {
    SCOPED_TRACE(line.number);
    // Texts are already in code page 437, one byte to a character, so size() is also the width.
    const std::string expected = line.text + std::string(70 - line.text.size(), ' ');
    EXPECT_EQ(image.substr(70u * static_cast<std::size_t>(line.number) - 1, 70), expected);
  }
  EXPECT_EQ(image.substr(70u * 3 - 1, 70), std::string(70, ' ')) << "an unlisted line is blank";
  EXPECT_EQ(image.find("first"), 69u) << "the preamble holds no line";
}

// A source row of 0 drops the row from the prefix, and a line number of 0 drops the words naming
// the line.
TEST(TextLibrarySourceTest, ProblemsReadAsCompilerMessages) {
  EXPECT_EQ(DescribeProblem("t.txt", {12, 204, "is missing"}), "t.txt:12: line 204 is missing");
  EXPECT_EQ(DescribeProblem("t.txt", {0, 204, "is missing"}), "t.txt: line 204 is missing");
  EXPECT_EQ(DescribeProblem("t.txt", {3, 0, "a record is NNN|text"}),
            "t.txt:3: a record is NNN|text");
}

// The build refuses the same source; this documents that the library as
// written fits every screen, and that the image gives back each used line as
// the program reads it (trailing blanks removed).
TEST(TextLibrarySourceTest, ShippedSourceFitsEveryScreen) {
  // Binary mode hands the parser the row ends as they are stored.
  std::ifstream in(std::string(LK_SOURCE_DIR) + "/data/Lantkit.txt", std::ios::binary);
  ASSERT_TRUE(in) << "data/Lantkit.txt is missing";
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const TextSource source = ParseTextLibrarySource(text);
  for (const auto& problem : FindTextLibraryProblems(source)) {
    ADD_FAILURE() << DescribeProblem("data/Lantkit.txt", problem);
  }
  const std::string image = BuildTextLibraryImage(source.lines);
  for (const TextSourceLine& line : source.lines) {
    std::string record = image.substr(70u * static_cast<std::size_t>(line.number) - 1, 70);
    // For a record of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole record is erased.
    record.erase(record.find_last_not_of(' ') + 1);
    EXPECT_EQ(record, line.text) << "line " << line.number;
  }
}

}  // namespace
}  // namespace lk::core
