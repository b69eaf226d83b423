/*
 * Checks a text screen of 25 rows and 80 columns, whose cells hold a character and a colour
 * attribute. Print writes at the cursor in the current colour and wraps and scrolls inside the
 * text area, while Put, PutText and Fill take their own position and attribute. Changes are
 * gathered as one range of columns per row, which ClearDirty resets before the step to be
 * measured. Rows and columns count from 1, but Dirty is indexed from 0.
 */
#include "platform/machine/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lk::platform {
namespace {

// For an all-blank row find_last_not_of returns npos, and adding 1 wraps it to 0, which gives an
// empty string.
std::string Trimmed(const Screen& s, int row) {
  std::string t = s.RowText(row);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

TEST(ScreenTest, PrintWritesInTheCurrentColourAndMovesTheCursor) {
  Screen s;
  s.SetColor(kYellow, kBlue);
  s.Locate(3, 5);
  s.Print("Hi", false);
  EXPECT_EQ(s.Text(3, 5, 2), "Hi");
  EXPECT_EQ(s.AttrAt(3, 5), 0x1E);
  EXPECT_EQ(s.CursorCol(), 7);
  s.Print("!", true);
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(ScreenTest, BlinkingForegroundSetsBitSeven) {
  EXPECT_EQ(MakeAttributeByte(kYellow, kBlue), 30);
  // The 16 in the foreground moves to bit 7: 0x80 for blinking, 0x40 for the red background and
  // 0x0F for the foreground make 0xCF.
  EXPECT_EQ(MakeAttributeByte(16 + 15, kRed), 0xCF);
}

TEST(ScreenTest, LastColumnLeavesTheCursorPending) {
  Screen s;
  s.Locate(25, 1);
  s.Print(std::string(80, 'x'), false);
  // The wrap waits for a further character; done at once, it would have to scroll the screen to
  // make room below row 25.
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorCol(), 80);
  s.Locate(1, 1);
  s.Print("top", false);
  EXPECT_EQ(Trimmed(s, 1), "top");  // nothing scrolled
  EXPECT_EQ(s.RowText(25), std::string(80, 'x'));
}

TEST(ScreenTest, FullLineWithLineEndTakesOneLine) {
  Screen s;
  s.Locate(2, 1);
  // The line end uses up the wrap still pending after column 80; if both moved the cursor, b would
  // land on row 4.
  s.Print(std::string(80, 'a'), true);
  s.Print("b", false);
  EXPECT_EQ(s.RowText(3).front(), 'b');
}

TEST(ScreenTest, FurtherCharacterWrapsAndScrollsTheTextArea) {
  Screen s;
  s.Locate(1, 1);
  s.Print("header", false);
  s.SetTextArea(3, 5);
  s.Print("one", true);
  s.Print("two", true);
  s.Print("three", false);
  // Five letters and 75 dots fill row 5; the 76th dot scrolls the area, so that "one" is lost and
  // "two" moves up to row 3.
  s.Print(std::string(76, '.'), false);  // wraps at column 80 on the bottom row
  EXPECT_EQ(Trimmed(s, 1), "header");
  EXPECT_EQ(Trimmed(s, 3), "two");
  EXPECT_EQ(Trimmed(s, 4), "three" + std::string(75, '.'));
  EXPECT_EQ(Trimmed(s, 5), ".");
}

TEST(ScreenTest, ClearBlanksOnlyTheTextAreaInTheCurrentColour) {
  Screen s;
  s.PutText(1, 1, "keep", 0x07);
  s.SetTextArea(2, 25);
  s.SetColor(kWhite, kRed);
  s.Clear();
  EXPECT_EQ(Trimmed(s, 1), "keep");
  EXPECT_EQ(s.AttrAt(2, 1), 0x47);
  EXPECT_EQ(s.AttrAt(25, 80), 0x47);
  EXPECT_EQ(s.CursorRow(), 2);
}

TEST(ScreenTest, SaveAndRestoreGiveTheCellsBack) {
  Screen s;
  s.PutText(10, 10, "window", 0x70);
  const CellArray saved = s.Cells();
  s.Fill(1, 1, 25, 80, '#', 0x4F);
  s.Restore(saved);
  EXPECT_EQ(s.Cells(), saved);
}

TEST(ScreenTest, DirtyRangesCoverOnlyChangedCells) {
  Screen s;
  s.ClearDirty();
  s.Put(4, 10, 'a', 0x07);
  s.Put(4, 20, 'b', 0x07);
  s.Put(5, 1, ' ', 0x07);  // unchanged cell
  // One range spans both writes, with the untouched columns 11 to 19 inside it.
  EXPECT_EQ(s.Dirty()[3].first, 10);
  EXPECT_EQ(s.Dirty()[3].last, 20);
  EXPECT_TRUE(s.Dirty()[4].clean());
}

TEST(ScreenTest, FillMarksOnlyTheCellsItChangesAndStaysOnTheScreen) {
  Screen s;
  s.PutText(2, 30, "ab", 0x07);
  s.Put(3, 79, 'c', 0x07);
  s.ClearDirty();
  // Blanking a rectangle that runs past the screen's edges: only rows 2 and
  // 3 held anything but blanks, and only those cells change.
  s.Fill(-3, 20, 40, 200, ' ', 0x07);
  EXPECT_EQ(s.Text(2, 30, 2), "  ");
  EXPECT_EQ(s.Text(3, 79, 1), " ");
  EXPECT_EQ(s.Dirty()[1].first, 30);
  EXPECT_EQ(s.Dirty()[1].last, 31);
  EXPECT_EQ(s.Dirty()[2].first, 79);
  EXPECT_EQ(s.Dirty()[2].last, 79);
  for (int row : {1, 4, 25}) EXPECT_TRUE(s.Dirty()[static_cast<std::size_t>(row - 1)].clean());

  s.PutText(5, 1, "left", 0x07);
  s.ClearDirty();
  s.Fill(5, 3, 5, 80, '#', 0x4F);
  EXPECT_EQ(s.Text(5, 1, 4), "le##");
  EXPECT_EQ(s.AttrAt(5, 2), 0x07);
  EXPECT_EQ(s.AttrAt(5, 80), 0x4F);
  EXPECT_EQ(s.Dirty()[4].first, 3);
  EXPECT_EQ(s.Dirty()[4].last, 80);
}

// A clear skips rows a whole-row fill left blank; every way of writing a
// row must make the next clear blank it again.
TEST(ScreenTest, ClearBlanksARowAgainAfterEveryKindOfWrite) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> write;
  };
  CellArray saved{};
  // Row 7, column 1 is cell 6 * 80 = 480. The other cells are zero, not blanks, so restoring them
  // leaves row 8 to be blanked too.
  saved[std::size_t{6} * kScreenCols] = {'r', 0x07};
  const std::vector<Case> cases = {
      {"Put", [](Screen& s) { s.Put(7, 40, 'x', 0x07); }},
      {"Put of another colour", [](Screen& s) { s.Put(7, 40, ' ', 0x1F); }},
      {"PutText", [](Screen& s) { s.PutText(7, 1, "text", 0x07); }},
      {"Print",
       [](Screen& s) {
         // The letters w, r and a fill columns 78 to 80, and p wraps to row 8.
         s.Locate(7, 78);
         s.Print("wrap", false);  // the last two characters go to row 8
       }},
      {"Fill of part of the row", [](Screen& s) { s.Fill(7, 10, 7, 12, '#', 0x07); }},
      {"Fill of the row in another cell", [](Screen& s) { s.Fill(7, 1, 7, 80, '#', 0x07); }},
      {"ScrollUp",
       [](Screen& s) {
         // The letter is put on row 8, so that row 7 gets its content from the scroll alone.
         s.Put(8, 5, 'u', 0x07);
         s.ScrollUp(7, 1, 8, 80, 1, 0x07);
       }},
      {"Restore", [&saved](Screen& s) { s.Restore(saved); }},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Clear();
    s.Clear();  // the rows are known blank now
    c.write(s);
    // A write that left the screen as new would prove nothing about the clear after it.
    ASSERT_NE(s.Cells(), Screen().Cells()) << c.what;
    s.ClearDirty();
    s.Clear();
    EXPECT_EQ(s.RowText(7), std::string(80, ' ')) << c.what;
    EXPECT_EQ(s.RowText(8), std::string(80, ' ')) << c.what;
    EXPECT_EQ(s.AttrAt(7, 40), 0x07) << c.what;
    EXPECT_FALSE(s.Dirty()[6].clean() && s.Dirty()[7].clean()) << c.what;
  }
}

TEST(ScreenTest, PrintMarksOnlyTheCellsItChanges) {
  Screen s;
  s.Locate(4, 1);
  s.Print("abcdef", false);
  s.ClearDirty();
  s.Locate(4, 1);
  s.Print("abXdeY", false);
  EXPECT_EQ(s.Dirty()[3].first, 3);
  EXPECT_EQ(s.Dirty()[3].last, 6);
  s.ClearDirty();
  s.Locate(4, 1);
  s.Print("abXdeY", false);
  EXPECT_TRUE(s.Dirty()[3].clean());
  EXPECT_EQ(s.CursorCol(), 7);
}

TEST(ScreenTest, OutOfRangeWritesAreIgnored) {
  Screen s;
  const CellArray before = s.Cells();
  s.Put(0, 1, 'x', 7);
  s.Put(26, 1, 'x', 7);
  s.PutText(1, 79, "abc", 7);  // only "ab" fits
  s.ScrollUp(-5, -5, 99, 99, 100, 7);
  EXPECT_EQ(s.Text(1, 79, 2), "  ");  // scrolled away entirely
  s.Restore(before);
  s.PutText(1, 79, "abc", 7);
  EXPECT_EQ(s.Text(1, 79, 2), "ab");
}

TEST(ScreenTest, FindReportsRowAndColumn) {
  Screen s;
  s.PutText(7, 33, "Esc", 7);
  // Find gives an empty result when the text is absent, so the test must stop here before the
  // dereference below.
  ASSERT_TRUE(s.Find("Esc"));
  EXPECT_EQ(*s.Find("Esc"), (std::pair{7, 33}));
  EXPECT_FALSE(s.Find("nothing"));
}

}  // namespace
}  // namespace lk::platform
