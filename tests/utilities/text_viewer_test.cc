/*
 * Drives the text viewer, its line index and its text search against files written to a temporary
 * drive C:, with no real screen, keyboard or clock. The index and search tests open a file on the
 * viewer's channel and call the functions directly, often with tiny blocks so that line ends and
 * matches fall across block borders. The viewer tests script all keys, clicks and wheel turns
 * first, because ViewTextFile returns only once the viewer has ended. The host keeps a picture of
 * the screen for each event as it arrives, and the tests compare those pictures with rows and
 * status text worked out from the same lines. Long files cover what shows while lines are still
 * being counted.
 */
#include "utilities/text_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/standard_actions.h"
#include "platform/dos/dos_error.h"
#include "platform/machine/cp437.h"
#include "platform/machine/keys.h"
#include "support/headless_program.h"
#include "support/program_files.h"
#include "system/clock.h"
#include "utilities/text_search.h"

namespace lk::utilities {
namespace {

namespace keys = platform::keys;
using platform::MakeAttributeByte;
using platform::operator""_cp437;

// Keys are strings because the host and the viewer pass them that way: Esc is a single character,
// while the movement keys are built by keys::Extended.
const std::string kEsc(1, keys::kEsc);
const std::string kUp = keys::Extended(keys::kUp);
const std::string kDown = keys::Extended(keys::kDown);
const std::string kLeft = keys::Extended(keys::kLeft);
const std::string kRight = keys::Extended(keys::kRight);
const std::string kPgUp = keys::Extended(keys::kPgUp);
const std::string kPgDn = keys::Extended(keys::kPgDn);
const std::string kHome = keys::Extended(keys::kHome);
const std::string kEnd = keys::Extended(keys::kEnd);

// The geometry the picture helpers share: the frame stands on rows 3 and 23 and columns 1 and 79,
// so the page is rows 4 to 22 and columns 2 to 78, and the status is written into the bottom frame
// line. A change to the window must be followed here.
constexpr int kPageRows = 19;
constexpr int kFirstPageRow = 4;  // screen row of the window's first inner row
constexpr int kInnerCol = 2;
constexpr int kInnerWidth = 77;
constexpr int kStatusRow = 23;

// The headless host, keeping the screen as it stood when each scripted event
// arrived. Events come a virtual second apart, so each picture shows the
// viewer settled on everything before that event.
class SnapshotHost : public platform::HeadlessHost {
 public:
  // The callback is taken out of on_present before it runs, so it cannot run again at a later
  // Present. The cells are copied here because this is the picture a user would be looking at when
  // the next event comes.
  void Present(platform::Screen& screen) override {
    if (on_present) std::exchange(on_present, nullptr)();
    latest_ = screen.Cells();
    HeadlessHost::Present(screen);
  }
  // The base class appends to `events`, so the count beforehand tells how many are new. Each new
  // event stores one copy of the last picture; events that arrive together, such as a press and
  // release at the same second, give equal pictures.
  void WaitForInput(double seconds, std::vector<platform::InputEvent>& events) override {
    const std::size_t before = events.size();
    HeadlessHost::WaitForInput(seconds, events);
    for (std::size_t i = before; i < events.size(); ++i) shots.push_back(latest_);
  }

  // One picture per input event in order of arrival, so shots[i] shows the screen before event i
  // has acted and the last one shows it before the closing event.
  std::vector<platform::CellArray> shots;
  std::function<void()> on_present;  // called once, at the next Present

 private:
  platform::CellArray latest_{};
};

// A program home with the test text library and options (sound on, tone
// 440), drive C: on a temporary folder, over the snapshot host.
struct ViewerSession : testing::HeadlessProgramOn<SnapshotHost> {
  // The environment variable names the folder that the library and options are written to below,
  // so both must exist before a test calls ViewTextFile. A test that wants other options
  // overwrites Lantkit.opt after construction.
  ViewerSession() : HeadlessProgramOn({"LANTKIT=C:\\LK"}) {
    c.Write("LK/Lantkit.dat", testing::TestLibrary());
    c.Write("LK/Lantkit.opt", testing::OptionsImage({}));
  }

  // Each key a second after the last from second 1 on, then Esc; views the
  // file and returns the screen as it stood when Esc arrived.
  platform::Screen View(const std::string& dos_name, const std::vector<std::string>& keys) {
    // With three keys they arrive at seconds 1, 2 and 3 and Esc at 4. Esc's picture is the last
    // one taken, so it shows the result of the third key; without keys it shows the viewer just
    // opened.
    double at = 1;
    for (const std::string& k : keys) host.KeyAt(at++, k);
    host.KeyAt(at, kEsc);
    ViewTextFile(p, dos_name);
    return Shot(host.shots.size() - 1);
  }
  // An index past the end gives a newly made Screen instead of reading outside the list. That also
  // covers size() - 1 on an empty list, which wraps round to a huge index, so a viewer that took
  // no input fails its comparisons and does not crash the test.
  platform::Screen Shot(std::size_t i) const {
    platform::Screen s;
    if (i < host.shots.size()) s.Restore(host.shots[i]);
    return s;
  }
};

// "Line 0001 of the file" ... for lines 1..n, each followed by `eol` (the
// last one by `last_eol`).
std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    std::string number = std::to_string(i);
    lines.push_back("Line " + std::string(5 - number.size(), '0') + number + " of the file");
  }
  return lines;
}

// The last line gets its own ending so that a file can stop without one: two lines with "\n" and
// "" give "a\nb". No lines give an empty text.
std::string Joined(const std::vector<std::string>& lines, std::string_view eol,
                   std::string_view last_eol) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    text += i + 1 < lines.size() ? eol : last_eol;
  }
  return text;
}

// The inner rows of the viewer window, trailing blanks dropped.
std::vector<std::string> PageRows(const platform::Screen& s) {
  // On a row of blanks find_last_not_of returns npos, and npos + 1 is 0, so the whole row is
  // erased and compares equal to "". Blanks at the end of a file's line are lost as well, so
  // expected rows must not end in any.
  std::vector<std::string> rows;
  for (int r = 0; r < kPageRows; ++r) {
    std::string text = s.Text(kFirstPageRow + r, kInnerCol, kInnerWidth);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// What the rows show with `top` at the top and `left` as the left column.
std::vector<std::string> ExpectedRows(const std::vector<std::string>& lines, int top, int left) {
  // `top` and `left` count from 1. A line must reach column `left` to show at all: with left at 13
  // a line of 12 characters gives "" and one of 13 gives its last character. Since left is at
  // least 1, the length test also keeps the look at the first character off empty lines.
  std::vector<std::string> rows;
  for (int r = 0; r < kPageRows; ++r) {
    const std::size_t k = static_cast<std::size_t>(top + r - 1);
    std::string row;
    if (k < lines.size() && lines[k].size() >= static_cast<std::size_t>(left) &&
        lines[k][0] != '\f') {
      row = lines[k].substr(static_cast<std::size_t>(left - 1), kInnerWidth);
    }
    rows.push_back(row);
  }
  return rows;
}

// The five double lines are part of the expected text, so the frame right after the numbers is
// checked too. In CP437 each is one byte, which lets the text's size serve as its width in
// columns.
std::string StatusText(int top, int lines) {
  return " Line " + std::to_string(top) + " of " + std::to_string(lines) + " " +
         std::string("═════"_cp437);
}

// A side row of the error box: the side lines and the blank inside.
std::string BoxSide() {
  // 61 columns in all, the error box from column 10 to column 70.
  return std::string("│"_cp437) + std::string(59, ' ') + std::string("│"_cp437);
}

// Reads just as many columns as the expected text has, so the result can be compared with
// StatusText whole. What stands further right on the frame is not looked at.
std::string Status(const platform::Screen& s, int top, int lines) {
  return s.Text(kStatusRow, 4, static_cast<int>(StatusText(top, lines).size()));
}

// --- The line index -----------------------------------------------------------

struct LoadCase {
  // `starts` holds the byte offsets, from 0, at which lines begin. An end at the very end of the
  // file starts no further line, so "ab\ncd\n" has only 0 and 3.
  const char* what;
  std::string bytes;
  std::vector<std::int64_t> starts;
};

// The index over the file open on the viewer's channel, filled to the end.
LineIndex FullIndex(platform::DosFiles& files, std::size_t block) {
  // The length is taken once, here, and the loop then runs until ScanNextBlock has nothing more to
  // read. The file must already be open on kViewerChannel.
  LineIndex index = MakeLineIndex(files.Length(kViewerChannel), block);
  while (ScanNextBlock(files, kViewerChannel, index)) {
  }
  return index;
}

// The pass, the walks both ways and the line numbers all find the same
// starts, whatever the block size.
TEST(LineIndexTest, EveryLineStartsWhereItTrulyStarts) {
  // The rules behind the offsets: CR LF is one end, a CR without LF is an end, and an LF is an
  // end. In "ab\r\r\ncd" the CR at 2 ends the first line, CR LF at 3 and 4 ends the empty line
  // that starts at 3, and "cd" starts at 5. In "ab\n\rcd" the order is reversed, so LF and CR
  // count separately.
  const std::vector<LoadCase> cases = {
      {"empty", "", {}},
      {"one line without an end", "abc", {0}},
      {"CR LF", "ab\r\ncd\r\n", {0, 4}},
      {"LF", "ab\ncd\n", {0, 3}},
      {"LF, last line without an end", "ab\ncd", {0, 3}},
      {"lone CR", "ab\rcd", {0, 3}},
      {"CR before CR LF", "ab\r\r\ncd", {0, 3, 5}},
      {"LF CR is two ends", "ab\n\rcd", {0, 3, 4}},
      {"empty lines", "\n\r\n\n", {0, 1, 3}},
      {"only an end", "\r\n", {0}},
      {"a trailing lone CR", "ab\r", {0}},
      {"mixed", "a\r\nbb\ncc\rd", {0, 3, 6, 9}},
      {"NUL bytes are text", std::string("\0\0\n\0", 4), {0, 3}},
      {"form feeds are text", "\f\n\fx\n", {0, 2}},
  };
  for (const LoadCase& c : cases) {
    // Blocks of 1 byte split each CR LF, and those of 2 and 3 split some of them; the index must
    // then remember a CR from one block to the next, or it would count two ends. The normal block
    // size takes each of these files in one go.
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, kIndexBlockSize}) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
      testing::HeadlessProgram h;
      h.c.Write("F.TXT", c.bytes);
      h.files.Open(kViewerChannel, "C:\\F.TXT", platform::OpenMode::kInput,
                   platform::Access::kRead);
      const LineIndex index = FullIndex(h.files, block);
      EXPECT_EQ(index.lines, static_cast<std::int64_t>(c.starts.size()));
      EXPECT_EQ(index.length, static_cast<std::int64_t>(c.bytes.size()));
      // An empty file has no line, not even one at 0, so the walks below, which begin with a start
      // at 0, do not apply.
      if (c.starts.empty()) continue;
      // StartsAfter leaves out the start it is given, so the first line's 0 is put in by hand. The
      // limit of 100 is far above the count of any case.
      std::vector<std::int64_t> forward = {0};
      for (std::int64_t s : StartsAfter(h.files, kViewerChannel, index, 0, 100)) {
        forward.push_back(s);
      }
      EXPECT_EQ(forward, c.starts);
      // Walking back from the end of the file finds the last line first, also when that line has
      // no end of its own. The list comes nearest first and is reversed to compare with the
      // offsets in the table.
      std::vector<std::int64_t> backward =
          StartsBefore(h.files, kViewerChannel, index, index.length, 100);
      std::reverse(backward.begin(), backward.end());
      EXPECT_EQ(backward, c.starts);
      for (std::size_t k = 0; k < c.starts.size(); ++k) {
        EXPECT_EQ(LineNumberAt(h.files, kViewerChannel, index, c.starts[k]),
                  static_cast<std::int64_t>(k) + 1);
        // From every start, as many of the lines before it as asked, nearest first.
        std::vector<std::int64_t> nearest;
        // At most two starts, counted down from k: for the third line they are those of the second
        // and the first, for the first line there are none.
        for (std::size_t j = k; j > 0 && nearest.size() < 2; --j)
          nearest.push_back(c.starts[j - 1]);
        EXPECT_EQ(StartsBefore(h.files, kViewerChannel, index, c.starts[k], 2), nearest) << k;
      }
    }
  }
}

// Two million lines: the marks thin out instead of growing, and every line
// still has its number.
TEST(LineIndexTest, ItsMemoryStaysFixedHoweverManyLines) {
  // Built from a repeating pattern of CR LF and LF lines, so that any line's offset can be worked
  // out without keeping a table of two million entries.
  testing::HeadlessProgram h;
  constexpr int kLines = 2'000'000;
  std::string text;
  for (int i = 0; i < kLines; ++i) text += (i % 3 == 0) ? "ab\r\n" : "c\n";
  h.c.Write("MANY.TXT", text);
  h.files.Open(kViewerChannel, "C:\\MANY.TXT", platform::OpenMode::kInput, platform::Access::kRead);
  LineIndex index = MakeLineIndex(h.files.Length(kViewerChannel));
  // Room for the marks is reserved when the index is made. The capacity being the same after the
  // pass shows that the list was never moved to a larger one, and the larger spacing shows that
  // marks were given up to stay within the limit.
  const std::size_t capacity = index.marks.capacity();
  EXPECT_GE(capacity, kMaxIndexMarks);
  while (ScanNextBlock(h.files, kViewerChannel, index)) {
    ASSERT_LE(index.marks.size(), kMaxIndexMarks);
  }
  EXPECT_EQ(index.lines, kLines);
  EXPECT_EQ(index.marks.capacity(), capacity);
  EXPECT_GT(index.spacing, kFirstMarkSpacing);
  // Every three lines take 8 bytes: "ab\r\n", "c\n", "c\n".
  const auto start_of = [](std::int64_t k) {
    // k counts from 0. For k = 5 this is one full group, 8 bytes, plus 4 for "ab\r\n" and 2 for
    // the first "c\n": 14. For k = 1'048'576 it is 349'525 groups and one line more: 2'796'204.
    return k / 3 * 8 + (k % 3 == 0 ? 0 : 4 + (k % 3 - 1) * 2);
  };
  // The first lines, some deep inside the file and the last one: the number must be right wherever
  // the line lies between the marks that are left.
  for (std::int64_t k : {std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, std::int64_t{999'999},
                         std::int64_t{1'048'576}, std::int64_t{kLines - 1}}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(LineNumberAt(h.files, kViewerChannel, index, start_of(k)), k + 1);
  }
  EXPECT_EQ(StartsBefore(h.files, kViewerChannel, index, index.length, 1),
            std::vector<std::int64_t>{start_of(kLines - 1)});
}

TEST(LineIndexTest, ALineOfMegabytesIsOneLine) {
  testing::HeadlessProgram h;
  // The odd 17 bytes keep the line from ending on a round block border. The line is 3'145'745
  // bytes long, so with CR LF the second one starts at 3'145'747.
  const std::string huge(3 * 1024 * 1024 + 17, 'x');
  h.c.Write("F.TXT", huge + "\r\nshort\n");
  h.files.Open(kViewerChannel, "C:\\F.TXT", platform::OpenMode::kInput, platform::Access::kRead);
  const LineIndex index = FullIndex(h.files, kIndexBlockSize);
  const auto second = static_cast<std::int64_t>(huge.size()) + 2;
  EXPECT_EQ(index.lines, 2);
  EXPECT_EQ(StartsAfter(h.files, kViewerChannel, index, 0, 5), std::vector<std::int64_t>{second});
  EXPECT_EQ(StartsBefore(h.files, kViewerChannel, index, second, 5), std::vector<std::int64_t>{0});
  // second - 3 is the last x, just before CR LF. Finding the start of its line means going back
  // over the whole three megabytes.
  EXPECT_EQ(StartOfLineAt(h.files, kViewerChannel, index, second - 3), 0);
  EXPECT_EQ(LineNumberAt(h.files, kViewerChannel, index, second), 2);
}

// A log that grows while it is viewed shows as it was when opened; one cut
// shorter reads as zeros up to that length, and nothing lies past it.
TEST(LineIndexTest, AFileThatChangesLengthReadsAsTheIndexKnowsIt) {
  // The index is finished while the file is 8 bytes long, and that length rules the reads
  // afterwards, whatever the file on disk has become.
  testing::HeadlessProgram h;
  h.c.Write("LOG.TXT", "abc\ndef\n");
  h.files.Open(kViewerChannel, "C:\\LOG.TXT", platform::OpenMode::kInput, platform::Access::kRead);
  const LineIndex index = FullIndex(h.files, 3);
  h.c.Write("LOG.TXT", "abc\ndef\nghi\n");
  // The file now has 12 bytes, but a read stops at 8, and one that starts at 8 gives nothing.
  // "ghi" therefore never shows up as a line in either walk.
  EXPECT_EQ(ReadClamped(h.files, kViewerChannel, index, 0, 100), "abc\ndef\n");
  EXPECT_EQ(ReadClamped(h.files, kViewerChannel, index, 8, 4), "");
  EXPECT_EQ(StartsAfter(h.files, kViewerChannel, index, 0, 10), std::vector<std::int64_t>{4});
  EXPECT_EQ(StartsBefore(h.files, kViewerChannel, index, index.length, 10),
            (std::vector<std::int64_t>{4, 0}));
  // Now the file is shorter than the index knows. The 3 bytes left are followed by 5 zeros to make
  // up 8, and a read from 6 gives the last 2 of them.
  h.c.Write("LOG.TXT", "ab\n");
  EXPECT_EQ(ReadClamped(h.files, kViewerChannel, index, 0, 100), std::string("ab\n\0\0\0\0\0", 8));
  EXPECT_EQ(ReadClamped(h.files, kViewerChannel, index, 6, 100), std::string(2, '\0'));
  // NUL is text and not a line end, so the zeros make up a single line starting at 3. The walks
  // find what the file holds now, not the starts the pass saw.
  EXPECT_EQ(StartsAfter(h.files, kViewerChannel, index, 0, 10), std::vector<std::int64_t>{3});
  EXPECT_EQ(StartsBefore(h.files, kViewerChannel, index, index.length, 10),
            (std::vector<std::int64_t>{3, 0}));
}

// The search in blocks of 4 bytes: the match nearest its start either way,
// whole, and never one that runs past where a backward search starts.
TEST(TextSearchTest, TheNearestMatchEitherWayAcrossBlockBorders) {
  testing::HeadlessProgram h;
  // NEEDLE at 10, needle at 20, "aa" at 3 and 4 and from 27 to 29, "end" at 32.
  const std::string text = "xx aAa yy NEEDLE zz needle\nAAAA end";
  h.c.Write("F.TXT", text);
  h.files.Open(kViewerChannel, "C:\\F.TXT", platform::OpenMode::kInput, platform::Access::kRead);
  const LineIndex index = FullIndex(h.files, 4);
  // For a forward search `from` is the first offset at which a match may start. For a backward one
  // it is the offset the match must end at or before: the needle at 20 fills 20 to 25, so it is
  // found from 26, while from 25 the answer is the one at 10.
  struct Case {
    const char* text;
    bool forward;
    // The "aa" cases overlap on purpose. Before 6 the match at 4 fits and before 5 only the one at
    // 3 does, so a search that skipped a whole match length at a time would give wrong answers.
    std::int64_t from;
    std::optional<std::int64_t> match;
  };
  const Case cases[] = {
      {"needle", true, 0, 10},
      {"needle", true, 11, 20},
      {"needle", true, 21, std::nullopt},
      {"needle", false, 35, 20},
      {"needle", false, 26, 20},
      {"needle", false, 25, 10},
      {"needle", false, 15, std::nullopt},
      {"aa", false, 6, 4},
      {"aa", false, 5, 3},
      {"aa", true, 4, 4},
      {"aa", false, 35, 29},
      {"aa", true, 28, 28},
      {"x", false, 1, 0},
      {"end", false, 35, 32},
      {"end", true, 33, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.forward ? " from " : " before ") +
                 std::to_string(c.from));
    // "needle" has 6 letters and a block 4 bytes, so no block can hold a match whole. Each call
    // handles one block, and the loop relies on `done` being set on a match as well as when the
    // text runs out.
    TextSearch search = StartSearch(c.text, c.forward, c.from);
    while (!search.done) SearchNextBlock(h.files, kViewerChannel, index, search);
    EXPECT_EQ(search.match, c.match);
  }
}

// A line number is known only once the pass has read past the line.
TEST(LineIndexTest, ALineNumberWaitsForThePass) {
  testing::HeadlessProgram h;
  h.c.Write("F.TXT", "one\ntwo\nthree\n");
  h.files.Open(kViewerChannel, "C:\\F.TXT", platform::OpenMode::kInput, platform::Access::kRead);
  LineIndex index = MakeLineIndex(h.files.Length(kViewerChannel), 4);
  EXPECT_EQ(LineNumberAt(h.files, kViewerChannel, index, 0), std::nullopt);
  ScanNextBlock(h.files, kViewerChannel, index);
  ScanNextBlock(h.files, kViewerChannel, index);
  EXPECT_EQ(LineNumberAt(h.files, kViewerChannel, index, 4), 2);
  EXPECT_EQ(LineNumberAt(h.files, kViewerChannel, index, 8), std::nullopt);
  EXPECT_FALSE(index.Complete());
}

// --- The key table ------------------------------------------------------------

struct KeyCase {
  // `top` and `left` are the line and column, both from 1, expected at the upper left of the page
  // after all the keys.
  const char* what;
  int lines;
  std::vector<std::string> keys;
  int top;
  int left;
};

// Runs every case on files with CR LF, LF and a last line without an end:
// each must page exactly alike.
void RunKeyCases(const std::vector<KeyCase>& cases) {
  struct Ending {
    const char* what;
    const char* eol;
    const char* last;
  };
  // "no end" differs from LF only in the last line, which must still count as a line and be
  // reachable with End.
  const Ending endings[] = {{"CR LF", "\r\n", "\r\n"}, {"LF", "\n", "\n"}, {"no end", "\n", ""}};
  for (const KeyCase& c : cases) {
    const std::vector<std::string> lines = NumberedLines(c.lines);
    for (const Ending& e : endings) {
      SCOPED_TRACE(std::string(c.what) + " (" + e.what + ")");
      // A new session for each run, so that neither the position nor the pictures of one case
      // reach the next.
      ViewerSession s;
      s.c.Write("TEXT.TXT", Joined(lines, e.eol, e.last));
      const platform::Screen shot = s.View("C:\\TEXT.TXT", c.keys);
      EXPECT_EQ(PageRows(shot), ExpectedRows(lines, c.top, c.left));
      EXPECT_EQ(Status(shot, c.top, c.lines), StatusText(c.top, c.lines));
    }
  }
}

TEST(TextViewerKeysTest, AFileOfNineteenLinesNeverMoves) {
  RunKeyCases({
      {"nothing", 19, {}, 1, 1},
      {"Down", 19, {kDown}, 1, 1},
      {"PgDn", 19, {kPgDn}, 1, 1},
      {"End", 19, {kEnd}, 1, 1},
      {"all three", 19, {kDown, kPgDn, kEnd, kDown}, 1, 1},
      {"Up and PgUp", 19, {kUp, kPgUp, kHome}, 1, 1},
      {"fewer lines", 5, {kDown, kPgDn, kEnd}, 1, 1},
  });
}

// The last full page starts at 100 - 19 + 1 = 82, where Down stops. PgDn adds 19 as long as that
// is still a line of the file: from 80 it reaches 99, with two lines and blank rows below. From 99
// it would be 118, so it goes to 82 instead. Left and Right move by 4 columns and stop at 1. With
// six times Right the column is 25, past the 22 characters of each line, so the rows are empty and
// the status carries the check.
TEST(TextViewerKeysTest, AFileOfOneHundredLines) {
  RunKeyCases({
      {"End shows 82 to 100", 100, {kEnd}, 82, 1},
      {"Down from 81 reaches 82", 100, {kEnd, kUp, kDown}, 82, 1},
      {"and no further", 100, {kEnd, kUp, kDown, kDown, kDown}, 82, 1},
      {"PgDn from 80 leaves blank rows", 100, {kEnd, kUp, kUp, kPgDn}, 99, 1},
      {"a further PgDn shows 82 to 100", 100, {kEnd, kUp, kUp, kPgDn, kPgDn}, 82, 1},
      {"Down from 99 does nothing", 100, {kEnd, kUp, kUp, kPgDn, kDown}, 99, 1},
      {"Up from 99", 100, {kEnd, kUp, kUp, kPgDn, kUp}, 98, 1},
      {"PgDn steps a page", 100, {kPgDn, kPgDn}, 39, 1},
      {"PgUp steps back", 100, {kPgDn, kPgDn, kPgUp}, 20, 1},
      {"PgUp stops at 1", 100, {kDown, kDown, kPgUp}, 1, 1},
      {"Up at the top", 100, {kUp}, 1, 1},
      {"Down", 100, {kDown, kDown}, 3, 1},
      {"Home", 100, {kEnd, kHome}, 1, 1},
      {"Right three times", 100, {kRight, kRight, kRight}, 1, 13},
      {"Left from column 1", 100, {kLeft}, 1, 1},
      {"Right and Left", 100, {kRight, kRight, kLeft}, 1, 5},
      {"Left stops at 1", 100, {kRight, kLeft, kLeft}, 1, 1},
      {"far right", 100, {kRight, kRight, kRight, kRight, kRight, kRight}, 1, 25},
      {"ignored keys",
       100,
       {"x", std::string(1, keys::kEnter), keys::FunctionKey(1), keys::Extended(keys::kDel)},
       1,
       1},
      {"after a move", 100, {kPgDn, "z", kDown}, 21, 1},
  });
}

// The last page starts 18 lines before the last line: 16384 - 18 = 16366, 16385 - 18 = 16367, and
// 40000 - 18 = 39982, from where Up leads to 39981.
TEST(TextViewerKeysTest, AFileOfMoreLinesThanTheOldTableHeld) {
  RunKeyCases({
      {"16384 lines, End", 16384, {kEnd}, 16366, 1},
      {"16385 lines, End", 16385, {kEnd}, 16367, 1},
      {"40000 lines, PgDn and End and Up", 40000, {kPgDn, kEnd, kUp}, 39981, 1},
  });
}

// Six spaces take the top through 20, 39, 58, 77 and 96. The next step would be 115, past the last
// line, so the sixth shows the last page from 82, just as PgDn does.
TEST(TextViewerKeysTest, TheKeysOfLessThatMeanNothingElse) {
  RunKeyCases({
      {"Space pages down", 100, {" "}, 20, 1},
      {"Space at the end shows the last page", 100, {" ", " ", " ", " ", " ", " "}, 82, 1},
      {"b pages up", 100, {" ", " ", "b"}, 20, 1},
      {"G goes to the end", 100, {"G"}, 82, 1},
      {"g goes to the top", 100, {"G", "g"}, 1, 1},
      {"B and Q are not b and q", 100, {" ", "B", "Q"}, 20, 1},
  });
}

TEST(TextViewerTest, TheWindowTitleStatusAndKeyHelp) {
  ViewerSession s;
  // A reference to the live screen, which after View shows what the viewer left behind. `shot`
  // below is a copy from before Esc, with the window still up, so the two must not be mixed up.
  platform::Screen& sc = s.machine.screen();
  sc.Fill(1, 1, 25, 80, 0xB0, MakeAttributeByte(7, 1));  // a backdrop to come back
  const platform::CellArray before = sc.Cells();
  s.c.Write("TEXT.TXT", Joined(NumberedLines(100), "\n", "\n"));
  const platform::Screen shot = s.View("C:\\TEXT.TXT", {});
  // The title is 23 characters with its blanks: 11 for " View File ", 11 for the name and one
  // after it. It begins at column 4 of the top frame line.
  EXPECT_EQ(shot.Text(3, 4, 23), " View File C:\\TEXT.TXT ");
  EXPECT_EQ(shot.AttrAt(3, 4), MakeAttributeByte(4, 7));
  EXPECT_EQ(shot.Text(3, 1, 1), "╔"_cp437);
  EXPECT_EQ(shot.Text(23, 79, 1), "╝"_cp437);
  EXPECT_EQ(shot.AttrAt(23, 1), MakeAttributeByte(14, 1));
  EXPECT_EQ(Status(shot, 1, 100), StatusText(1, 100));
  EXPECT_EQ(shot.AttrAt(23, 5), MakeAttributeByte(14, 1));
  EXPECT_EQ(shot.Text(4, 2, 19), "Line 00001 of the f");
  EXPECT_EQ(shot.AttrAt(4, 2), MakeAttributeByte(14, 1));
  EXPECT_EQ(shot.AttrAt(22, 78), MakeAttributeByte(14, 1));
  // 60 characters starting at column 11, which leaves ten columns on either side of the row.
  const std::string help = "Control Keys - Arrows - PgUp PgDn - Home - End - Esc to Exit";
  EXPECT_EQ(shot.Text(25, 11, static_cast<int>(help.size())), help);
  EXPECT_EQ(shot.AttrAt(25, 1), MakeAttributeByte(15, 1));
  // The common beep once the file is loaded.
  ASSERT_FALSE(s.host.tones().empty());
  // 440 is the tone from the session's options, so this also shows that the options file was read.
  EXPECT_EQ(s.host.tones()[0].hertz, 440);
  // Esc: the window goes and the screen under it comes back; the key help
  // stays on the status row.
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // The cell array runs row by row from 0, so row 2, column 1 is cell 80. ASSERT stops at the
      // first difference; otherwise one wrong window could give hundreds of messages.
      ASSERT_EQ(sc.At(row, col), before[(row - 1) * 80 + (col - 1)]) << row << "," << col;
    }
  }
  EXPECT_EQ(sc.Text(25, 11, static_cast<int>(help.size())), help);
  // Leaving must give back both the window slot and the file channel, or the next use of either
  // would find it taken.
  EXPECT_FALSE(s.toolkit.windows.slot[kViewerWindow].open);
  EXPECT_FALSE(s.files.IsOpen(kViewerChannel));
  EXPECT_EQ(s.p.errors.ErrorFileKind, errors::kViewedFile);
}

TEST(TextViewerTest, EachKeyShowsItsPageAndStatusAtOnce) {
  ViewerSession s;
  const std::vector<std::string> lines = NumberedLines(100);
  s.c.Write("TEXT.TXT", Joined(lines, "\r\n", "\r\n"));
  s.View("C:\\TEXT.TXT", {kPgDn, kDown, kEnd, kPgUp});
  const int tops[] = {1, 20, 21, 82, 63};
  ASSERT_EQ(s.host.shots.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const platform::Screen shot = s.Shot(i);
    EXPECT_EQ(PageRows(shot), ExpectedRows(lines, tops[i], 1));
    EXPECT_EQ(Status(shot, tops[i], 100), StatusText(tops[i], 100));
  }
}

TEST(TextViewerTest, FormFeedsAndColumns) {
  // A form feed as first character blanks the whole line, but further in it is an ordinary cell.
  // The lines of 12 and 13 characters sit on either side of the limit when column 13 is the first
  // shown, and a tab takes one cell and is not expanded.
  const std::vector<std::string> lines = {
      "first",        "\fsecond page", "mid\fdle",         "\f",
      "123456789012", "1234567890123", "\f23456789ABCDEF", std::string("tab\there"),
  };
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {{}, {"first", "", "mid\fdle", "", "123456789012", "1234567890123", "", "tab\there"}},
      // From the 13th character on; a line of 12 or fewer shows empty, and a
      // line that starts with a form feed stays empty at any column.
      {{kRight, kRight, kRight}, {"", "", "", "", "", "3", "", ""}},
      {{kRight}, {"t", "", "dle", "", "56789012", "567890123", "", "here"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    ViewerSession s;
    s.c.Write("FF.TXT", Joined(lines, "\r\n", "\r\n"));
    std::vector<std::string> rows = PageRows(s.View("C:\\FF.TXT", c.keys));
    // The file has 8 lines and the page 19 rows, so the 11 empty rows at the end are cut off
    // before comparing.
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(TextViewerTest, AnEmptyFileIsAnEmptyPageOfNoLines) {
  // NUL is never written here: it stands for the DOS device, which opens and reads as empty just
  // like the file of no bytes.
  for (const char* name : {"EMPTY.TXT", "NUL"}) {
    SCOPED_TRACE(name);
    ViewerSession s;
    s.c.Write("EMPTY.TXT", "");
    const platform::Screen shot =
        s.View(std::string("C:\\") + name, {kDown, kEnd, kPgDn, kRight, kHome});
    EXPECT_EQ(PageRows(shot), std::vector<std::string>(kPageRows, ""));
    EXPECT_EQ(Status(shot, 0, 0), StatusText(0, 0));
    // The script is used up only if the viewer kept running through all the keys to the Esc at the
    // end.
    EXPECT_TRUE(s.host.ScriptDone());
  }
}

TEST(TextViewerTest, EveryByteIsACellControlBytesAndEscapesIncluded) {
  ViewerSession s;
  // The length is given because the text begins with a NUL and would otherwise be taken as empty.
  const std::string first("\0A\0B\x07\x08\x7f\xff", 8);
  // Terminal control sequences, which must land in the cells as plain bytes and not be obeyed. The
  // literal is split before "31m" because a hex escape takes in every hex digit that follows, so
  // \x9b would otherwise swallow the 3 and the 1.
  const std::string second =
      "\x1b[2J\x1b]0;owned\x07\x1b[6n\x9b"
      "31m";
  s.c.Write("BIN.DAT", first + "\r\n" + second + "\n\x01\x02\x03");
  const platform::Screen shot = s.View("C:\\BIN.DAT", {});
  EXPECT_EQ(shot.Text(4, 2, static_cast<int>(first.size())), first);
  EXPECT_EQ(shot.Text(5, 2, static_cast<int>(second.size())), second);
  EXPECT_EQ(shot.Text(6, 2, 3), "\x01\x02\x03");
  EXPECT_EQ(Status(shot, 1, 3), StatusText(1, 3));
}

TEST(TextViewerTest, ALineOfMegabytesShowsItsColumns) {
  ViewerSession s;
  std::string huge;
  // Digits in turn make the text different at neighbouring columns, so a page shifted by one would
  // be noticed.
  for (int i = 0; huge.size() < std::size_t{2} * 1024 * 1024; ++i) huge += std::to_string(i % 10);
  s.c.Write("HUGE.TXT", huge + "\nshort\n");
  const std::vector<std::string> rows = PageRows(s.View("C:\\HUGE.TXT", {kRight, kRight, kRight}));
  // Three times Right gives column 13, which is index 12. "short" ends before that column, so its
  // row is empty here but filled in the first picture, taken before any key.
  EXPECT_EQ(rows[0], huge.substr(12, 77));
  EXPECT_EQ(rows[1], "");
  const platform::Screen first = s.Shot(0);
  EXPECT_EQ(PageRows(first)[0], huge.substr(0, 77));
  EXPECT_EQ(PageRows(first)[1], "short");
  EXPECT_EQ(Status(first, 1, 2), StatusText(1, 2));
}

// --- The mouse on the frame ---------------------------------------------------

struct ClickCase {
  // The keys are pressed first to bring the page to a position from which the click has a visible
  // effect; row and col are the screen cell clicked, and top and left the position expected
  // afterwards.
  const char* what;
  std::vector<std::string> keys_before;
  int row;
  int col;
  int top;
  int left;
};

TEST(TextViewerMouseTest, ALeftClickOnAFrameLine) {
  const std::vector<ClickCase> cases = {
      {"bottom frame pages down", {}, 23, 40, 20, 1},
      {"bottom frame anywhere along it", {}, 23, 78, 20, 1},
      {"top frame pages up", {kPgDn, kPgDn}, 3, 40, 20, 1},
      {"right frame scrolls right", {}, 12, 79, 1, 5},
      {"left frame scrolls left", {kRight, kRight}, 12, 1, 1, 5},
      {"inside the page nothing", {kDown}, 12, 40, 2, 1},
      {"the shadow nothing", {kDown}, 12, 80, 2, 1},
      // A corner is on two lines; the button is read again after the first
      // match, and a button released by then makes no second one.
      {"bottom-left corner pages down only", {kRight}, 23, 1, 20, 5},
      {"top-right corner pages up only", {kPgDn, kPgDn}, 3, 79, 20, 1},
  };
  const std::vector<std::string> lines = NumberedLines(100);
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession s;
    s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
    double at = 1;
    for (const std::string& k : c.keys_before) s.host.KeyAt(at++, k);
    // Press and release come at the same moment, so the button is already up when the viewer reads
    // it a second time. Esc follows a second later, which is more than the six ticks a click takes
    // to act.
    s.host.MouseAt(at, c.row, c.col, true, false);
    s.host.MouseAt(at, c.row, c.col, false, false);
    s.host.KeyAt(at + 1, kEsc);
    ViewTextFile(s.p, "C:\\TEXT.TXT");
    const platform::Screen shot = s.Shot(s.host.shots.size() - 1);
    EXPECT_EQ(PageRows(shot), ExpectedRows(lines, c.top, c.left));
    EXPECT_EQ(Status(shot, c.top, 100), StatusText(c.top, 100));
  }
}

TEST(TextViewerMouseTest, AClickActsAfterSixTicks) {
  ViewerSession s;
  const std::vector<std::string> lines = NumberedLines(100);
  s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
  s.host.MouseAt(1, 23, 40, true, false);
  s.host.MouseAt(1, 23, 40, false, false);
  s.host.KeyAt(1 + 3 / platform::kTicksPerSecond, "x");  // an ignored key, to look
  s.host.KeyAt(2, kEsc);
  ViewTextFile(s.p, "C:\\TEXT.TXT");
  // Press, release, x and Esc give pictures 0 to 3, so the third is the one taken three ticks
  // after the click and the fourth shows the page it led to.
  ASSERT_EQ(s.host.shots.size(), 4u);
  EXPECT_EQ(PageRows(s.Shot(2)), ExpectedRows(lines, 1, 1));  // three ticks on: not yet
  EXPECT_EQ(PageRows(s.Shot(3)), ExpectedRows(lines, 20, 1));
}

TEST(TextViewerMouseTest, AHeldButtonRepeatsAboutEverySixTicks) {
  ViewerSession s;
  s.c.Write("TEXT.TXT", Joined(NumberedLines(16384), "\n", "\n"));
  const double held_ticks = 60;
  s.host.MouseAt(1, 23, 40, true, false);
  s.host.MouseAt(1 + held_ticks / platform::kTicksPerSecond, 23, 40, false, false);
  s.host.KeyAt(5, kEsc);
  ViewTextFile(s.p, "C:\\TEXT.TXT");
  const platform::Screen shot = s.Shot(s.host.shots.size() - 1);
  const std::string status = shot.Text(kStatusRow, 4, 20);
  // The text after " Line " starts at index 6, and stoi stops at the blank behind the number. Ten
  // pages, for example, read as 191, and (191 - 1) / 19 is 10.
  const int top = std::stoi(status.substr(6));
  const int pages = (top - 1) / kPageRows;
  // The top may only have moved by whole pages; any remainder would mean that something other than
  // paging took place.
  EXPECT_EQ((top - 1) % kPageRows, 0) << status;
  EXPECT_GE(pages, 9) << status;  // 60 ticks at one page in 6
  EXPECT_LE(pages, 11) << status;
}

// A corner is on a frame row and a frame column; held there, only the later
// match (the sideways step) acts, at every repeat.
TEST(TextViewerMouseTest, AButtonHeldOnACornerOnlyStepsSideways) {
  struct Case {
    const char* what;
    // The cases stepping left begin with four times Right, column 17, so that three steps end at
    // 5. Starting nearer, they would stop at 1 and a wrong number of steps could go unseen.
    std::vector<std::string> keys_before;
    int row;
    int col;
    int top;
    bool right;  // steps right, else left
  };
  const std::vector<Case> cases = {
      {"bottom left", {kRight, kRight, kRight, kRight}, 23, 1, 1, false},
      {"top left", {kPgDn, kRight, kRight, kRight, kRight}, 3, 1, 20, false},
      {"bottom right", {}, 23, 79, 1, true},
      {"top right", {kPgDn}, 3, 79, 20, true},
  };
  const std::vector<std::string> lines = NumberedLines(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession s;
    s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
    double at = 1;
    for (const std::string& k : c.keys_before) s.host.KeyAt(at++, k);
    s.host.MouseAt(at, c.row, c.col, true, false);
    s.host.MouseAt(at + 1, c.row, c.col, false, false);
    s.host.KeyAt(at + 2, kEsc);
    ViewTextFile(s.p, "C:\\TEXT.TXT");
    const platform::Screen shot = s.Shot(s.host.shots.size() - 1);
    // The top line must be where the keys left it: had the frame row acted too, the page would
    // have moved up or down.
    EXPECT_EQ(Status(shot, c.top, 100), StatusText(c.top, 100));
    // A second held is three steps of four columns, from 1 or from 17.
    const int left = c.right ? 1 + 4 * 3 : 17 - 4 * 3;
    // Five characters are enough to tell the column: stepping right ends at column 13, which shows
    // "f the", and stepping left ends at 5, which shows the blank and four digits.
    EXPECT_EQ(PageRows(shot)[0].substr(0, 5), lines[static_cast<std::size_t>(c.top - 1)].substr(
                                                  static_cast<std::size_t>(left - 1), 5));
  }
}

TEST(TextViewerMouseTest, ARightClickAnywhereEndsTheViewer) {
  ViewerSession s;
  s.c.Write("TEXT.TXT", Joined(NumberedLines(100), "\n", "\n"));
  // No Esc is scripted, so the viewer can only have come back because of this click, which is well
  // inside the page and not on the frame.
  s.host.MouseAt(1, 12, 40, false, true);
  s.host.MouseAt(1.5, 12, 40, false, false);
  ViewTextFile(s.p, "C:\\TEXT.TXT");
  EXPECT_FALSE(s.toolkit.windows.slot[kViewerWindow].open);
  EXPECT_FALSE(s.files.IsOpen(kViewerChannel));
}

// --- Files of any length -----------------------------------------------------

// NumberedLines(99999) is about 2.2 MB: more than the loading pass reads.
constexpr int kLongFileLines = 99999;

// Frames and saved pictures hold bare cells; putting them into a Screen lets the tests read them
// with Text, RowText and PageRows.
platform::Screen ScreenOf(const platform::CellArray& cells) {
  platform::Screen s;
  s.Restore(cells);
  return s;
}

TEST(TextViewerLongFileTest, LoadingIsOnTheTerminalBeforeThePass) {
  ViewerSession s;
  s.c.Write("TEXT.TXT", Joined(NumberedLines(100), "\n", "\n"));
  // Recording must begin before the viewer starts, so that frame 0 is the very first picture it
  // sends out.
  s.host.RecordFrames();
  s.View("C:\\TEXT.TXT", {});
  ASSERT_FALSE(s.host.frames().empty());
  const platform::Screen first = ScreenOf(s.host.frames()[0].cells);
  EXPECT_TRUE(first.RowText(25).find("Loading...") != std::string::npos) << first.RowText(25);
  EXPECT_EQ(first.AttrAt(25, 36), MakeAttributeByte(15 + 16, 1));
  // The window is up, with no page in it yet.
  EXPECT_EQ(first.Text(3, 4, 23), " View File C:\\TEXT.TXT ");
  EXPECT_EQ(first.Text(4, 2, 10), std::string(10, ' '));
}

TEST(TextViewerLongFileTest, TheFirstPageShowsBeforeTheWholeFileIsRead) {
  ViewerSession s;
  // Each line has its own number, so a page built from wrong offsets cannot match by chance.
  const std::vector<std::string> lines = NumberedLines(kLongFileLines);
  s.c.Write("LONG.TXT", Joined(lines, "\r\n", "\r\n"));
  s.host.RecordFrames();
  const platform::Screen last = s.View("C:\\LONG.TXT", {});
  // Some frame shows page 1 while the count is still growing ("of n+").
  bool partial = false;
  for (const auto& frame : s.host.frames()) {
    const platform::Screen f = ScreenOf(frame.cells);
    const std::string status = f.Text(kStatusRow, 4, 30);
    if (status.rfind(" Line 1 of ", 0) == 0 && status.find('+') != std::string::npos &&
        PageRows(f) == ExpectedRows(lines, 1, 1)) {
      partial = true;
      EXPECT_LT(std::stoi(status.substr(11)), kLongFileLines) << status;
    }
  }
  EXPECT_TRUE(partial);
  // Between keys the pass reaches the end, and the status says so.
  EXPECT_EQ(Status(last, 1, kLongFileLines), StatusText(1, kLongFileLines));
}

TEST(TextViewerLongFileTest, EndReadsBackwardsAndTheLineNumberFollowsThePass) {
  ViewerSession s;
  const std::vector<std::string> lines = NumberedLines(kLongFileLines);
  s.c.Write("LONG.TXT", Joined(lines, "\n", ""));
  // End waits before the pass can go on: the last page comes from reading
  // the end of the file backwards.
  s.host.Key(kEnd);
  // x means nothing to the viewer and only takes a picture; the Esc at second 2 gives the one
  // compared below, when the pass has had time to finish.
  s.host.KeyAt(1, "x");
  s.host.KeyAt(2, kEsc);
  s.host.RecordFrames();
  ViewTextFile(s.p, "C:\\LONG.TXT");
  // 99999 - 19 + 1 = 99981. The last line has no end in this file, and must still be the bottom
  // row of the page.
  const int last_top = kLongFileLines - kPageRows + 1;
  bool before_the_count = false;
  for (const auto& frame : s.host.frames()) {
    const platform::Screen f = ScreenOf(frame.cells);
    // The right page together with a question mark for its number can only come from reading
    // backwards, since a finished pass would have supplied the number.
    if (PageRows(f) == ExpectedRows(lines, last_top, 1) &&
        f.Text(kStatusRow, 4, 11) == " Line ? of ") {
      before_the_count = true;
    }
  }
  EXPECT_TRUE(before_the_count);
  const platform::Screen settled = s.Shot(s.host.shots.size() - 1);
  EXPECT_EQ(PageRows(settled), ExpectedRows(lines, last_top, 1));
  EXPECT_EQ(Status(settled, last_top, kLongFileLines), StatusText(last_top, kLongFileLines));
}

// Moves made from the end before the count is known: once the pass has
// counted the lines, the status numbers the top line from the end.
TEST(TextViewerLongFileTest, MovesFromTheEndAreNumberedOnceCounted) {
  // From 99981, two Ups give 99979 and one PgUp gives 99962. Two PgUps and a Down give 99981 - 38
  // + 1 = 99944, and b followed by Space comes back to 99981.
  const int last_top = kLongFileLines - kPageRows + 1;
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int top;
  };
  const Case cases[] = {
      {"Up twice", {kEnd, kUp, kUp}, last_top - 2},
      {"PgUp", {kEnd, kPgUp}, last_top - kPageRows},
      {"PgUp twice and Down", {kEnd, kPgUp, kPgUp, kDown}, last_top - 2 * kPageRows + 1},
      {"b and Space", {kEnd, std::string("b"), std::string(" ")}, last_top},
      {"Up four times", {kEnd, kUp, kUp, kUp, kUp}, last_top - 4},
  };
  const std::vector<std::string> lines = NumberedLines(kLongFileLines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession s;
    s.c.Write("LONG.TXT", Joined(lines, "\r\n", "\r\n"));
    // Without a time the keys are already waiting when the viewer starts, so they act while the
    // count is still open. Keys a second apart would let the pass finish in between.
    for (const std::string& k : c.keys) s.host.Key(k);
    s.host.KeyAt(1, "x");
    s.host.KeyAt(2, kEsc);
    s.host.RecordFrames();
    ViewTextFile(s.p, "C:\\LONG.TXT");
    bool before_the_count = false;
    for (const auto& frame : s.host.frames()) {
      const platform::Screen f = ScreenOf(frame.cells);
      // The moved page must show its proper lines while the number is still unknown. The settled
      // picture then checks that the number worked out from the end agrees with them.
      if (PageRows(f) == ExpectedRows(lines, c.top, 1) &&
          f.Text(kStatusRow, 4, 11) == " Line ? of ") {
        before_the_count = true;
      }
    }
    EXPECT_TRUE(before_the_count);
    const platform::Screen settled = s.Shot(s.host.shots.size() - 1);
    EXPECT_EQ(PageRows(settled), ExpectedRows(lines, c.top, 1));
    EXPECT_EQ(Status(settled, c.top, kLongFileLines), StatusText(c.top, kLongFileLines));
  }
}

// A count of eight digits makes the status at the end longer than at the
// top by more than the double lines drawn after it: going back to the top
// must leave none of the longer one standing on the frame.
TEST(TextViewerLongFileTest, AShorterStatusCoversALongerOne) {
  ViewerSession s;
  // Ten million empty lines, as meant.
  s.c.Write("EMPTY.TXT", std::string(10'000'000, '\n'));  // NOLINT(bugprone-string-constructor)
  // End is waiting from the start, Home comes at second 1 and Esc at 2. Home's picture is
  // therefore the settled end of the file and Esc's the page after going back to the top.
  s.host.Key(kEnd);
  s.host.KeyAt(1, kHome);
  s.host.KeyAt(2, kEsc);
  ViewTextFile(s.p, "C:\\EMPTY.TXT");
  const std::string at_end = StatusText(9'999'982, 10'000'000);
  const std::string at_top = StatusText(1, 10'000'000);
  // Reads from the column after the status up to column 78, the last before the corner at 79.
  const auto rest = [](const platform::Screen& shot, std::size_t from) {
    const int col = 4 + static_cast<int>(from);
    return shot.Text(kStatusRow, col, kInnerCol + kInnerWidth - col);
  };
  const auto lines = [](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "═"_cp437;
    return text;
  };
  const platform::Screen end = s.Shot(s.host.shots.size() - 2);
  ASSERT_EQ(Status(end, 9'999'982, 10'000'000), at_end);
  const platform::Screen top = s.Shot(s.host.shots.size() - 1);
  ASSERT_EQ(Status(top, 1, 10'000'000), at_top);
  // Columns 4 to 78 are 75. The status at the top takes 25 and must be followed by 50 double
  // lines, the one at the end takes 31 and must be followed by 44.
  const std::size_t to_edge = static_cast<std::size_t>(kInnerCol + kInnerWidth - 4);
  EXPECT_EQ(rest(top, at_top.size()), lines(to_edge - at_top.size()));
  EXPECT_EQ(rest(end, at_end.size()), lines(to_edge - at_end.size()));
}

TEST(TextViewerLongFileTest, KeysBeforeTheCountKeepTheirLineNumbers) {
  ViewerSession s;
  const std::vector<std::string> lines = NumberedLines(kLongFileLines);
  s.c.Write("LONG.TXT", Joined(lines, "\n", "\n"));
  // The top goes 20, 39, 40, then b takes it back to 21 and Up to 20. Moves counted from the top
  // keep their line number, so no question mark is needed to get there.
  for (const std::string& k : {kPgDn, kPgDn, kDown, std::string("b"), kUp}) s.host.Key(k);
  s.host.KeyAt(1, kEsc);
  ViewTextFile(s.p, "C:\\LONG.TXT");
  const platform::Screen settled = s.Shot(s.host.shots.size() - 1);
  EXPECT_EQ(PageRows(settled), ExpectedRows(lines, 20, 1));
  EXPECT_EQ(Status(settled, 20, kLongFileLines), StatusText(20, kLongFileLines));
}

// Esc while the loading pass reads stops it and leaves: no page, no beep,
// the screen under the window back and the key help on row 25.
TEST(TextViewerLongFileTest, EscDuringLoadingStopsTheViewer) {
  ViewerSession s;
  platform::Screen& sc = s.machine.screen();
  // Only rows 1 to 24 are filled, since row 25 is taken over by the key help and is checked on its
  // own.
  sc.Fill(1, 1, 24, 80, 0xB0, MakeAttributeByte(7, 1));
  const platform::CellArray before = sc.Cells();
  s.c.Write("LONG.TXT", Joined(NumberedLines(kLongFileLines), "\n", "\n"));
  // Tones from before are dropped, so that an empty list proves that the beep which follows a
  // finished load was not sounded.
  s.host.ClearTones();
  s.host.Key(kEsc);
  ViewTextFile(s.p, "C:\\LONG.TXT");
  EXPECT_TRUE(s.host.tones().empty());
  EXPECT_FALSE(s.toolkit.windows.slot[kViewerWindow].open);
  EXPECT_FALSE(s.files.IsOpen(kViewerChannel));
  for (int row = 1; row <= 24; ++row) {
    ASSERT_EQ(sc.RowText(row), ScreenOf(before).RowText(row)) << row;
  }
  EXPECT_NE(sc.RowText(25).find("Control Keys"), std::string::npos);
}

// --- Search -------------------------------------------------------------------

// Lines 1..100, with a word in a few of them.
std::vector<std::string> SearchLines() {
  std::vector<std::string> lines = NumberedLines(100);
  lines[29] += " a Needle here";                           // line 30
  lines[59] += " and NEEDLE there, needle again";          // line 60
  lines[89] = std::string(100, '.') + "needle far right";  // line 90
  return lines;
}

// Each character becomes a key of its own, with the key that opens the prompt in front and Enter
// behind: '/' and "ab" give four keys.
std::vector<std::string> Typed(char lead, std::string_view text) {
  std::vector<std::string> keys = {std::string(1, lead)};
  for (char c : text) keys.emplace_back(1, c);
  keys.emplace_back(1, keys::kEnter);
  return keys;
}

// The first list is taken by value and extended, so the caller's keys stay as they were and can be
// used in several cases.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TextViewerSearchTest, FindsForwardsBackwardsAndAgain) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int top;
    int left;
  };
  const std::vector<std::string> slash = Typed('/', "needle");
  const std::vector<Case> cases = {
      {"/ finds the next line holding it", slash, 30, 1},
      {"case-blind", Typed('/', "nEEdle"), 30, 1},
      {"n finds the next", Then(slash, {"n"}), 60, 1},
      {"a match far right shows its columns", Then(slash, {"n", "n"}), 90, 81},
      {"N goes back", Then(slash, {"n", "n", "N"}), 60, 1},
      {"? searches backwards", Then({"G"}, Typed('?', "needle")), 60, 1},
      {"after the last match nothing moves", Then(slash, {"n", "n", "n"}), 90, 81},
      {"the search starts below the top line", Then(slash, {"N", "N"}), 30, 1},
      {"Esc in the prompt searches nothing", {"/", "n", std::string(1, keys::kEsc), kDown}, 2, 1},
      {"an empty text searches nothing", {"/", std::string(1, keys::kEnter)}, 1, 1},
      {"an empty text repeats the last", Then(slash, Typed('/', "")), 60, 1},
      {"Esc in the prompt after a search repeats nothing",
       Then(slash, {"/", "x", std::string(1, keys::kEsc)}), 30, 1},
      {"Backspace on the empty prompt after a search repeats nothing",
       Then(slash, {"/", std::string(1, keys::kBackspace)}), 30, 1},
  };
  const std::vector<std::string> lines = SearchLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession s;
    s.c.Write("TEXT.TXT", Joined(lines, "\r\n", "\r\n"));
    const platform::Screen shot = s.View("C:\\TEXT.TXT", c.keys);
    EXPECT_EQ(PageRows(shot), ExpectedRows(lines, c.top, c.left));
    EXPECT_EQ(Status(shot, c.top, 100), StatusText(c.top, 100));
  }
}

TEST(TextViewerSearchTest, EveryMatchOnThePageStandsOut) {
  ViewerSession s;
  const std::vector<std::string> lines = SearchLines();
  s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
  const platform::Screen shot = s.View("C:\\TEXT.TXT", Then(Typed('/', "needle"), {"n"}));
  const std::uint8_t plain = MakeAttributeByte(14, 1);
  const std::uint8_t marked = MakeAttributeByte(0, 7);
  // Line 60 at the top: "Line 00060 of the file and NEEDLE there, needle again".
  const std::string& line = lines[59];
  for (std::size_t at : {line.find("NEEDLE"), line.find("needle")}) {
    for (std::size_t i = 0; i < 6; ++i) {
      // An index in the line becomes a screen column by adding kInnerCol while the page starts at
      // column 1. NEEDLE is at index 27, so it is marked from column 29 to 34, and column 28 must
      // stay plain.
      EXPECT_EQ(shot.AttrAt(kFirstPageRow, kInnerCol + static_cast<int>(at + i)), marked) << at + i;
    }
    EXPECT_EQ(shot.AttrAt(kFirstPageRow, kInnerCol + static_cast<int>(at) - 1), plain);
  }
  EXPECT_EQ(shot.AttrAt(kFirstPageRow + 1, kInnerCol), plain);
}

TEST(TextViewerSearchTest, PatternNotFoundUntilTheNextKey) {
  ViewerSession s;
  const std::vector<std::string> lines = SearchLines();
  s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
  s.View("C:\\TEXT.TXT", Then(Typed('/', "haystack"), {kDown}));
  const std::size_t n = s.host.shots.size();
  ASSERT_GE(n, 3u);
  const platform::Screen missed = s.Shot(n - 2);  // when Down arrived
  EXPECT_NE(missed.RowText(25).find("Pattern not found"), std::string::npos);
  EXPECT_EQ(PageRows(missed), ExpectedRows(lines, 1, 1));
  const platform::Screen after = s.Shot(n - 1);
  EXPECT_NE(after.RowText(25).find("Control Keys"), std::string::npos);
  EXPECT_EQ(PageRows(after), ExpectedRows(lines, 2, 1));
}

// A search through megabytes reads in blocks and looks for Esc between
// them: the Esc typed right after the text stops it where it stands.
TEST(TextViewerSearchTest, EscStopsALongSearch) {
  ViewerSession s;
  const std::vector<std::string> lines = NumberedLines(kLongFileLines);
  s.c.Write("LONG.TXT", Joined(lines, "\n", "\n"));
  // Four keys arrive at the same second, so Esc is already waiting when the search begins. No line
  // has a z, so the search would otherwise run through the whole file and end with the message.
  s.host.KeyAt(1, "/");
  s.host.KeyAt(1, "z");
  s.host.KeyAt(1, std::string(1, keys::kEnter));
  s.host.KeyAt(1, kEsc);
  s.host.KeyAt(2, kDown);
  s.host.KeyAt(3, kEsc);
  ViewTextFile(s.p, "C:\\LONG.TXT");
  const platform::Screen shot = s.Shot(s.host.shots.size() - 1);
  EXPECT_EQ(shot.RowText(25).find("Pattern not found"), std::string::npos);
  EXPECT_NE(shot.RowText(25).find("Control Keys"), std::string::npos);
  EXPECT_EQ(PageRows(shot), ExpectedRows(lines, 2, 1));
}

// --- The mouse wheel ------------------------------------------------------------

TEST(TextViewerMouseTest, TheWheelScrollsThreeLinesANotch) {
  struct Case {
    const char* what;
    // Notches turned at one moment, positive for down and negative for up. Two at once move 6
    // lines, from 1 to 7. From 81 one notch would lead to 84 but is held at 82, the top of the
    // last page.
    std::vector<int> notches;
    std::vector<std::string> keys_before;
    int top;
  };
  const std::vector<Case> cases = {
      {"one notch down", {1}, {}, 4},
      {"two notches at once", {2}, {}, 7},
      {"down and up", {1, 1, -1}, {}, 4},
      {"up at the top stays", {-1}, {}, 1},
      {"up from line 2 stops at 1", {-1}, {kDown}, 1},
      {"down at the end stops like Down", {1}, {kEnd, kUp}, 82},
  };
  const std::vector<std::string> lines = NumberedLines(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession s;
    s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
    double at = 1;
    for (const std::string& k : c.keys_before) s.host.KeyAt(at++, k);
    for (int n : c.notches) s.host.WheelAt(at++, n);
    s.host.KeyAt(at, kEsc);
    ViewTextFile(s.p, "C:\\TEXT.TXT");
    const platform::Screen shot = s.Shot(s.host.shots.size() - 1);
    EXPECT_EQ(PageRows(shot), ExpectedRows(lines, c.top, 1));
    EXPECT_EQ(Status(shot, c.top, 100), StatusText(c.top, 100));
  }
}

TEST(TextViewerMouseTest, TurnsMadeBeforeTheViewerOpenedAreNotItsOwn) {
  ViewerSession s;
  const std::vector<std::string> lines = NumberedLines(100);
  s.c.Write("TEXT.TXT", Joined(lines, "\n", "\n"));
  s.host.Wheel(5);
  s.machine.InputArrived();  // taken while another screen stood
  s.host.KeyAt(1, kEsc);
  ViewTextFile(s.p, "C:\\TEXT.TXT");
  EXPECT_EQ(PageRows(s.Shot(s.host.shots.size() - 1)), ExpectedRows(lines, 1, 1));
}

// --- Failures ---------------------------------------------------------------

TEST(TextViewerTest, AMissingFileIsReportedWithTwoTones) {
  ViewerSession s;
  // The clock is switched and a file left open on channel 7 beforehand, so that the checks at the
  // end can show the clock out and the channel closed by the report.
  system::SwitchClock(s.p.clock, -1);
  s.files.Open(7, "C:\\LK\\LANTKIT.DAT", platform::OpenMode::kBinary, platform::Access::kRead);
  s.host.ClearTones();
  ViewTextFile(s.p, "c:\\logs\\nope.txt");
  platform::Screen& sc = s.machine.screen();
  EXPECT_EQ(sc.Text(1, 1, 9), "Line 102 ");
  // The name was given in small letters and is reported in capitals.
  EXPECT_EQ(sc.Text(2, 1, 26), "  C:\\LOGS\\NOPE.TXT Line 87");
  EXPECT_EQ(sc.AttrAt(2, 3), MakeAttributeByte(15, 0));
  EXPECT_EQ(sc.RowText(3), std::string(80, ' '));
  ASSERT_EQ(s.host.tones().size(), 2u);
  EXPECT_EQ(s.host.tones()[0].hertz, 1500);
  EXPECT_NEAR(s.host.tones()[0].seconds, 20 / platform::kTicksPerSecond, 1e-9);
  EXPECT_EQ(s.host.tones()[1].hertz, 1000);
  EXPECT_NEAR(s.host.tones()[1].seconds, 10 / platform::kTicksPerSecond, 1e-9);
  // The tones make up 30 ticks of this, and the pauses around them 45. The time is virtual, so the
  // test does not wait for it.
  EXPECT_GE(s.host.Elapsed(), (20 + 15 + 10 + 15 + 15) / platform::kTicksPerSecond);
  EXPECT_FALSE(s.p.clock.installed);
  // No viewer window, and every file closed, the text library too.
  EXPECT_FALSE(s.toolkit.windows.slot[kViewerWindow].open);
  EXPECT_FALSE(s.files.IsOpen(7));
  EXPECT_FALSE(s.files.IsOpen(core::kTextLibraryChannel));
}

TEST(TextViewerTest, TheMissingReportSoundsWithSoundSwitchedOff) {
  ViewerSession s;
  // Replaces the options written by the session; this works because ViewTextFile has not run yet.
  s.c.Write("LK/Lantkit.opt", testing::OptionsImage({.sound_on = false}));
  ViewTextFile(s.p, "C:\\NOPE.TXT");
  ASSERT_EQ(s.host.tones().size(), 2u);
  EXPECT_EQ(s.host.tones()[0].hertz, 1500);
}

TEST(TextViewerTest, ALongHostPathIsNoMissingFile) {
  ViewerSession s;
  const std::string folder = "A_FOLDER/WITH_A/NAME_THAT/GOES_ON/AND_ON/AND_ON/FOR_WELL/OVER/EIGHTY";
  s.c.Write(folder + "/LONG.TXT", "one\ntwo\n");
  std::string dos = "C:\\" + folder + "\\LONG.TXT";
  // The folder is made with the host's slashes, while the viewer is given a DOS path with
  // backslashes. The name must come out longer than 79 characters, or the case would test nothing.
  std::replace(dos.begin(), dos.end(), '/', '\\');
  ASSERT_GT(dos.size(), 79u);
  const platform::Screen shot = s.View(dos, {});
  EXPECT_EQ(Status(shot, 1, 2), StatusText(1, 2));
  EXPECT_EQ(PageRows(shot)[1], "two");
}

TEST(TextViewerTest, MoreLinesThanTheOldTableHeldOpen) {
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    ViewerSession s;
    const std::vector<std::string> lines = NumberedLines(16385);
    s.c.Write("BIG.TXT", Joined(lines, eol, eol));
    const platform::Screen shot = s.View("C:\\BIG.TXT", {});
    EXPECT_EQ(Status(shot, 1, 16385), StatusText(1, 16385));
    EXPECT_EQ(PageRows(shot), ExpectedRows(lines, 1, 1));
    // " Error! " is the title of the load error box, so its absence shows that a long file gets a
    // page and not a refusal.
    EXPECT_FALSE(shot.Find(" Error! "));
  }
}

// Another node removes the file after the viewer found it and before it
// opens: the error box, the beep and the press-any-key prompt, and the
// caller goes on.
TEST(TextViewerTest, AFileThatCannotBeOpenedShowsTheErrorBox) {
  ViewerSession s;
  s.c.Write("GONE.TXT", "one\ntwo\n");
  // The first Present falls between the check that the file exists and the opening of it, so the
  // viewer passes the one and fails at the other.
  s.host.on_present = [&] { std::filesystem::remove(s.c.PathOf("GONE.TXT")); };
  s.host.ClearTones();
  ViewTextFile(s.p, "C:\\GONE.TXT");
  platform::Screen& sc = s.machine.screen();
  EXPECT_EQ(sc.Text(9, 37, 8), " Error! ");
  EXPECT_EQ(sc.Text(10, 11, 19), "Error Loading File:");
  EXPECT_EQ(sc.Text(11, 11, 18), "File = C:\\GONE.TXT");
  EXPECT_EQ(sc.Text(13, 11, 11), "Error = 53 ");
  EXPECT_FALSE(s.toolkit.windows.slot[kViewerWindow].open);
  EXPECT_FALSE(s.files.IsOpen(kViewerChannel));
  // The beep, then the press-any-key prompt with its own beep; the prompt
  // ends on its own and blanks the status row.
  ASSERT_EQ(s.host.tones().size(), 2u);
  EXPECT_EQ(s.host.tones()[0].hertz, 440);
  EXPECT_EQ(sc.RowText(25), std::string(80, ' '));
  EXPECT_GE(s.host.Elapsed(), 45 / platform::kTicksPerSecond);
}

TEST(TextViewerTest, ErrorBoxTexts) {
  struct Case {
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {platform::dos_code::kOutOfMemory, "Not Enough Memory"},
      {kIndexUnavailable, "Error = 9"},
      {platform::dos_code::kDeviceIo, "Error = 57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A bare screen is enough, as the box is drawn straight onto it and needs neither a window nor
    // a session.
    platform::Screen sc;
    DrawLoadErrorBox(sc, "C:\\A.TXT", c.code);
    // One column more than the text is read, so a blank must follow. Otherwise "Error = 9" would
    // also match the start of a longer number.
    EXPECT_EQ(sc.Text(13, 11, static_cast<int>(c.text.size()) + 1), c.text + " ");
    EXPECT_EQ(sc.Text(11, 11, 15), "File = C:\\A.TXT");
    EXPECT_EQ(sc.Text(9, 10, 61),
              "┌────────────────────────── Error! ─────────────────────────┐"_cp437);
    EXPECT_EQ(sc.Text(12, 10, 61), BoxSide());
    EXPECT_EQ(sc.Text(15, 10, 61),
              "└───────────────────────────────────────────────────────────┘"_cp437);
    for (int row = 9; row <= 15; ++row) {
      // Left edge, middle and right edge: the frame and the inside share one colour on all seven
      // rows.
      EXPECT_EQ(sc.AttrAt(row, 10), MakeAttributeByte(4, 7));
      EXPECT_EQ(sc.AttrAt(row, 40), MakeAttributeByte(4, 7));
      EXPECT_EQ(sc.AttrAt(row, 70), MakeAttributeByte(4, 7));
    }
    EXPECT_EQ(sc.AttrAt(9, 9), sc.AttrAt(1, 1));  // nothing outside the box
    EXPECT_EQ(sc.AttrAt(9, 71), sc.AttrAt(1, 1));
  }
}

TEST(TextViewerTest, ALongNameKeepsItsEndInsideTheBox) {
  platform::Screen sc;
  // The name has 86 characters, and the 59 columns inside the box leave 52 after "File = ". The
  // front is cut and shown as dots, because the file's own name stands at the end.
  const std::string name = "C:\\" + std::string(70, 'D') + "\\THE_FILE.TXT";
  DrawLoadErrorBox(sc, name, 57);
  const std::string row = sc.Text(11, 11, 59);
  EXPECT_EQ(row.substr(0, 10), "File = ...");
  EXPECT_EQ(row.substr(row.size() - 12), "THE_FILE.TXT");
  // The side line at column 70 and the blank row below must be untouched, which shows that the
  // name neither ran over the frame nor wrapped.
  EXPECT_EQ(sc.Text(11, 70, 1), "│"_cp437);
  EXPECT_EQ(sc.Text(12, 10, 61), BoxSide());
}

}  // namespace
}  // namespace lk::utilities
