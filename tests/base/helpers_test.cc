#include "base/helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/dos/dos_error.h"
#include "support/error_of.h"
#include "support/headless_program.h"

namespace lk::core {
namespace {

using std::string_literals::operator""s;
using testing::ErrorOf;

// The s suffix on the literals keeps their embedded NULs; without it the string would end at the
// first one and the case would test nothing.
TEST(TrimBlanksTest, RemovesBlanksTabsAndNulsAtBothEndsOnly) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\0 \t"s, ""},
      {"  word  ", "word"},
      {"\0\tA B\0\t "s, "A B"},
      {"wo\0rd"s, "wo\0rd"s},
      {"\r\nx\n", "\r\nx\n"},  // only the three codes count
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

// The text is trimmed in place before it is measured: "  abc " becomes 3 characters, leaving 77
// blanks, 38 on the left and 39 on the right. Text longer than 80 is trimmed too but never cut, so
// callers can get back more than a row.
TEST(HelpersTest, CenterText80PadsToEightyWithTheOddBlankOnTheRight) {
  testing::HeadlessProgram h;
  std::string text = "  abc ";
  EXPECT_EQ(CenterText80(h.p, text), std::string(38, ' ') + "abc" + std::string(39, ' '));
  EXPECT_EQ(text, "abc");

  std::string seventy_nine(79, 'x');
  EXPECT_EQ(CenterText80(h.p, seventy_nine), std::string(79, 'x') + " ");

  std::string long_text = "\t" + std::string(85, 'y') + " ";
  EXPECT_EQ(CenterText80(h.p, long_text), std::string(85, 'y'));
  EXPECT_EQ(long_text, std::string(85, 'y'));

  std::string empty;
  EXPECT_EQ(CenterText80(h.p, empty), std::string(80, ' '));
}

TEST(HelpersTest, CenterText80InGivesWhatCenterText80Gives) {
  testing::HeadlessProgram h;
  for (const std::string& in :
       {std::string("  abc "), std::string(79, 'x'), std::string(80, 'z'),
        "\t" + std::string(85, 'y') + " ", std::string(), std::string("\0 mid  dle\t", 11),
        std::string(" 12-31-2026          Lanternkit Package v1.0          04:55:31")}) {
    std::string copy = in;
    const std::string expected = CenterText80(h.p, copy);
    std::array<char, 80> room;
    room.fill('?');
    EXPECT_EQ(std::string(CenterText80In(in, room)), expected) << in;
  }
}

// Flags count from 1, highest bit first: flag n sits in byte (n - 1) / 8 under the mask 0x80 >>
// ((n - 1) % 8). Flag 9 is therefore 0x80 of the second byte and flag 16 its 0x01.
TEST(FlagsTest, FlagNumbersMapToBytesAndBits) {
  struct Case {
    int n;
    std::string flags;
  };
  const Case cases[] = {
      {1, "\x80\0"s}, {2, "\x40\0"s}, {8, "\x01\0"s}, {9, "\0\x80"s}, {16, "\0\x01"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFlag(c.flags, c.n), 1) << c.n;
    std::string flags(2, '\0');
    SetFlag(flags, c.n, -1);
    EXPECT_EQ(flags, c.flags) << c.n;
    SetFlag(flags, c.n, 0);
    EXPECT_EQ(flags, std::string(2, '\0')) << c.n;
  }
  EXPECT_EQ(GetFlag("\x7F", 1), 0);
  EXPECT_EQ(GetFlag("\xFE", 8), 0);
}

// A nonzero value such as 7 means set, and the bit must not be toggled or added. Flag 11 is 0x20
// of the second byte, so 0x5A becomes 0x7A.
TEST(FlagsTest, SetFlagToTheStateItHasChangesNothing) {
  std::string flags = "\xA5\x5A";
  SetFlag(flags, 1, 1);  // already set
  SetFlag(flags, 2, 0);  // already clear
  SetFlag(flags, 10, 7);
  EXPECT_EQ(flags, "\xA5\x5A");
  SetFlag(flags, 11, 1);
  EXPECT_EQ(flags, "\xA5\x7A");
}

// One byte holds flags 1 to 8, so 9 and 0 fall just outside either end. The string neither grows
// nor changes on failure.
TEST(FlagsTest, AFlagBeyondTheStringFailsWithCode5) {
  std::string flags = "\xFF";
  for (int n : {9, 0}) {
    EXPECT_EQ(ErrorOf([&] { GetFlag(flags, n); }), 5) << n;
    EXPECT_THROW(SetFlag(flags, n, 1), platform::DosError);
  }
  EXPECT_EQ(flags, "\xFF");
}

// Separators are a set of characters, not a sequence: with "; " the run between A and B in "A; ;B"
// is swallowed whole. Leading separators are skipped, and an empty set makes the whole text one
// token.
TEST(SplitTest, SplitFirstTakesOneTokenAndTheSeparatorsAfterIt) {
  struct Case {
    std::string text, separators, token, rest;
  };
  const Case cases[] = {
      {";;A;B", ";", "A", "B"}, {";;;", ";", "", ""},
      {"ABC", ";", "ABC", ""},  {"", ";", "", ""},
      {"A;;", ";", "A", ""},    {"A; ;B", "; ", "A", "B"},
      {"x", "", "x", ""},       {"ab;cd;ef", ";", "ab", "cd;ef"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // A stale value shows that the token is overwritten even when none is found.
    std::string token = "old";
    SplitFirst(text, c.separators, token);
    EXPECT_EQ(token, c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// The array's size limits the split, so C is dropped here. When tokens run out, one empty string
// marks the end and later elements keep their old values; callers that read past it must clear the
// array first.
TEST(SplitTest, SplitStringFillsInOrderAndStopsAtTheFirstEmptyToken) {
  std::array<std::string, 2> two;
  SplitString("A;B;C", ";", two);
  EXPECT_EQ(two[0], "A");
  EXPECT_EQ(two[1], "B");

  two = {"x", "y"};
  SplitString("A", ";", two);
  EXPECT_EQ(two[0], "A");
  EXPECT_EQ(two[1], "");

  std::array<std::string, 4> four = {"1", "2", "3", "4"};
  SplitString(";;P;;Q", ";", four);
  EXPECT_EQ(four[0], "P");
  EXPECT_EQ(four[1], "Q");
  EXPECT_EQ(four[2], "");
  EXPECT_EQ(four[3], "4");  // after the first empty token nothing is touched
}

// Only a wrong length replaces the caller's date with the format reminder. A month out of range in
// a date of 10 characters gives the same name but leaves the date alone.
TEST(MonthNameTest, NamesTheMonthOrSaysItCannot) {
  struct Case {
    std::string date, name, date_after;
  };
  const Case cases[] = {
      {"01-15-1994", "January", "01-15-1994"},      {"04-07-1994", "April", "04-07-1994"},
      {"12-31-1999", "December", "12-31-1999"},     {"13-01-1994", "?MonthName?", "13-01-1994"},
      {"00-01-1994", "?MonthName?", "00-01-1994"},  {"4-07-1994", "?MonthName?", "MM-DD-YYYY"},
      {"04-07-19945", "?MonthName?", "MM-DD-YYYY"}, {"", "?MonthName?", "MM-DD-YYYY"},
  };
  for (const Case& c : cases) {
    std::string date = c.date;
    EXPECT_EQ(MonthName(date), c.name) << c.date;
    EXPECT_EQ(date, c.date_after) << c.date;
  }
}

TEST(HelpersTest, ShowDateLinePrintsTheDateInWordsYellowOnBlue) {
  testing::HeadlessProgram h;
  h.host.SetTime({1994, 4, 7, 3600});
  ShowDateLine(h.p);
  EXPECT_EQ(h.screen().Text(1, 45, 15), "April 07, 1994 ");
  EXPECT_EQ(h.screen().AttrAt(1, 45), 0x1E);
  EXPECT_EQ(h.screen().AttrAt(1, 58), 0x1E);
  EXPECT_FALSE(h.screen().CursorVisible());
}

// A shorter date must blank the tail of a longer one: "September 30, 2026" takes 18 columns and
// "May 01, 2026" only 12, so six old characters would otherwise stay.
TEST(HelpersTest, ShowDateLineLeavesNothingOfTheDateBefore) {
  struct Case {
    platform::WallTime before, after;
    const char* shown;
  };
  const Case cases[] = {
      {{2026, 9, 30, 86399}, {2026, 10, 1, 0}, "October 01, 2026"},
      {{2026, 9, 30, 86399}, {2026, 5, 1, 0}, "May 01, 2026"},
      {{2026, 11, 30, 86399}, {2026, 12, 1, 0}, "December 01, 2026"},
  };
  for (const Case& c : cases) {
    testing::HeadlessProgram h(c.before);
    ShowDateLine(h.p);
    h.host.SetTime(c.after);
    ShowDateLine(h.p);
    const std::string shown = c.shown;
    // Up to the clock's column, only the new date on the blue of the bar.
    EXPECT_EQ(h.screen().Text(1, 45, 25), shown + std::string(25 - shown.size(), ' ')) << c.shown;
    for (int col = 45; col < 65; ++col) EXPECT_EQ(h.screen().AttrAt(1, col), 0x1E) << col;
  }
}

class FileHelpersTest : public ::testing::Test {
 protected:
  testing::HeadlessProgram h;
};

// Names match whatever their case, with or without the drive, and a device counts as a file. Empty
// names, folders, wildcards and unknown drives answer false rather than raising an error.
TEST_F(FileHelpersTest, FileExistsOnlyForFilesThatCanBeOpenedNow) {
  h.c.Write("LK/Lantkit.opt", "x");
  h.c.MakeFolder("FOLDER");
  EXPECT_TRUE(FileExists(h.p, "C:\\LK\\LANTKIT.OPT"));
  EXPECT_TRUE(FileExists(h.p, "\\lk\\lantkit.opt"));
  EXPECT_TRUE(FileExists(h.p, "NUL"));
  EXPECT_FALSE(FileExists(h.p, ""));
  EXPECT_FALSE(FileExists(h.p, "C:\\LK\\MISSING.OPT"));
  EXPECT_FALSE(FileExists(h.p, "C:\\FOLDER"));
  EXPECT_FALSE(FileExists(h.p, "C:\\LK\\*.OPT"));
  EXPECT_FALSE(FileExists(h.p, "Q:\\LANTKIT.OPT"));
  EXPECT_FALSE(FileExists(h.p, "C:\\NOWHERE\\LANTKIT.OPT"));
}

// The file's name fills the limit exactly, so anything added after it, even a NUL, is ignored and
// the file is still found. One character less names a different file.
TEST_F(FileHelpersTest, FileExistsLooksAtTheFirst79CharactersOnly) {
  const std::string name = "C:\\" + std::string(76, 'A');  // 79 characters
  h.c.Write(std::string(76, 'A'), "x");
  EXPECT_TRUE(FileExists(h.p, name));
  EXPECT_TRUE(FileExists(h.p, name + std::string(21, 'B')));  // 100 characters
  EXPECT_TRUE(FileExists(h.p, name + std::string("\0tail", 5)));
  EXPECT_FALSE(FileExists(h.p, name.substr(0, 78)));
}

TEST_F(FileHelpersTest, KillIfExistsDeletesAndReportsWhatItCouldNot) {
  h.c.Write("GONE.TXT", "x");
  bool not_deleted = false;
  KillIfExists(h.p, "C:\\GONE.TXT", not_deleted);
  EXPECT_FALSE(not_deleted);
  EXPECT_FALSE(h.c.Exists("GONE.TXT"));

  // The file is already gone, and a missing file counts as not deleted.
  KillIfExists(h.p, "C:\\GONE.TXT", not_deleted);
  EXPECT_TRUE(not_deleted);

  h.c.Write("KEEP.TXT", "x");
  std::filesystem::permissions(h.c.path() / "KEEP.TXT", std::filesystem::perms::owner_read);
  // Reset by hand, since the helper only ever raises the flag and it is still true from the call
  // before.
  not_deleted = false;
  KillIfExists(h.p, "C:\\KEEP.TXT", not_deleted);
  EXPECT_TRUE(not_deleted);
  EXPECT_TRUE(h.c.Exists("KEEP.TXT"));
}

// A caller can pass one flag through several deletions and learn whether one of them failed, but
// must set it to false before the first.
TEST_F(FileHelpersTest, KillIfExistsLeavesTheCallersFlagAloneOnSuccess) {
  h.c.Write("GONE.TXT", "x");
  bool not_deleted = true;
  KillIfExists(h.p, "C:\\GONE.TXT", not_deleted);
  EXPECT_TRUE(not_deleted);
  EXPECT_FALSE(h.c.Exists("GONE.TXT"));
}

}  // namespace
}  // namespace lk::core
