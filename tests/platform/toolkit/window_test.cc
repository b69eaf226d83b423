/*
 * Opens, prints into and closes windows on the headless screen, then compares characters,
 * attributes and cursor positions with what is expected. A window is given by its inside; the
 * frame lies one cell further out and the shadow beyond that. Drawing and printing calls take no
 * handle and work on the current window, so the order of opening decides where output goes. Tests
 * of restoring take a copy of the cells over a patterned backdrop first and compare it after
 * closing. The printing tests start with window 1 already open.
 */
#include "platform/toolkit/window.h"

#include <gtest/gtest.h>

#include "platform/machine/cp437.h"
#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

struct WindowTest : ToolkitTest {
  // A plain single-line window: text 0 on 7, frame 4 on 7, highlight 15.
  bool Open(int handle, int row1, int col1, int row2, int col2, int style = 1,
            std::string_view title = "", int closable = kNo) {
    return OpenWindow(tk, {.handle = handle,
                           .inner = {row1, col1, row2, col2},
                           .text = {kBlack, kWhite},
                           .frame = {kRed, kWhite},
                           .highlight = kBrightWhite,
                           .closable = closable,
                           .border = style,
                           .title = title});
  }
};

TEST_F(WindowTest, OpenDrawsFrameOutsideTheInsideAndBlanksIt) {
  PaintBackdrop();
  ASSERT_TRUE(Open(1, 5, 10, 7, 20));
  // Inside columns 10..20 put the frame on columns 9..21, hence 13 characters, and inside rows
  // 5..7 put it on rows 4 and 8.
  EXPECT_EQ(screen().Text(4, 9, 13), "┌───────────┐"_cp437);
  EXPECT_EQ(screen().Text(5, 9, 13), "│           │"_cp437);
  EXPECT_EQ(screen().Text(8, 9, 13), "└───────────┘"_cp437);
  // The background is the high digit of an attribute and the foreground the low one: red 4 on
  // white 7 is 0x74.
  EXPECT_EQ(screen().AttrAt(4, 9), 0x74);
  EXPECT_EQ(screen().AttrAt(6, 15), 0x70);
  EXPECT_EQ(CurrentWindow(tk), 1);
  EXPECT_EQ(WindowRowCount(tk, 1), 3);
}

TEST_F(WindowTest, DoubleBorderAndCentredTitle) {
  ASSERT_TRUE(Open(2, 5, 10, 6, 29, 2, " Error !"));
  // The inside is 20 wide and the title 8, counting its leading blank, so 6 border cells remain on
  // each side.
  EXPECT_EQ(screen().Text(4, 9, 22), "╔══════ Error !══════╗"_cp437);
  EXPECT_EQ(screen().Text(7, 9, 22), "╚════════════════════╝"_cp437.substr(0, 22));
  EXPECT_EQ(screen().Text(5, 9, 1), "║"_cp437);
}

TEST_F(WindowTest, ShadowDarkensTwoColumnsRightAndOneRowBelow) {
  PaintBackdrop();
  // Row 9, column 22 is just below and right of the frame, where the two arms of the shadow meet.
  const Cell before = screen().At(9, 22);
  ASSERT_TRUE(Open(1, 5, 10, 7, 20));
  // Frame rows 4..8, columns 9..21.
  for (int r = 5; r <= 9; ++r) {
    EXPECT_EQ(screen().AttrAt(r, 22), kShadowAttribute) << r;
    EXPECT_EQ(screen().AttrAt(r, 23), kShadowAttribute) << r;
  }
  // The shadow is offset from the frame: its right arm starts one row below the top, at row 5, and
  // its lower arm two columns in, at column 11.
  EXPECT_NE(screen().AttrAt(4, 22), kShadowAttribute);
  EXPECT_EQ(screen().AttrAt(9, 11), kShadowAttribute);
  EXPECT_NE(screen().AttrAt(9, 10), kShadowAttribute);
  EXPECT_EQ(screen().At(9, 22).ch, before.ch);  // the character underneath stays
}

TEST_F(WindowTest, ShadowAtTheScreenEdgeIsClipped) {
  PaintBackdrop();
  const CellArray before = screen().Cells();
  ASSERT_TRUE(Open(1, 3, 2, 23, 77));
  // Frame rows 2..24 and columns 1..78 leave just columns 79..80 and row 25 for the shadow, so its
  // last cell is the screen's corner.
  EXPECT_EQ(screen().AttrAt(25, 80), kShadowAttribute);
  ASSERT_TRUE(Open(2, 3, 2, 24, 79));  // its shadow lies wholly off the screen
  CloseWindow(tk, 2);
  CloseWindow(tk, 1);
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(WindowTest, StackedWindowsCloseBackToTheOriginalScreen) {
  PaintBackdrop();
  const CellArray before = screen().Cells();
  ASSERT_TRUE(Open(1, 5, 5, 15, 40));
  const CellArray with_one = screen().Cells();
  ASSERT_TRUE(Open(2, 8, 20, 18, 60, 2, "Two"));
  ASSERT_TRUE(Open(3, 10, 30, 12, 75));
  EXPECT_EQ(CurrentWindow(tk), 3);
  // The three windows overlap, so a close has to bring back parts of the windows beneath and not
  // only the backdrop.
  CloseWindow(tk, 3);
  EXPECT_EQ(CurrentWindow(tk), 2);
  CloseWindow(tk, 2);
  EXPECT_EQ(screen().Cells(), with_one);
  CloseWindow(tk, 1);
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_EQ(CurrentWindow(tk), 0);
}

TEST_F(WindowTest, ClosingAWindowUnderAnotherKeepsTheUpperOneIntact) {
  PaintBackdrop();
  const CellArray before = screen().Cells();
  ASSERT_TRUE(Open(1, 5, 5, 15, 40));
  SetWindowCursor(tk, 1, 1);
  PrintInWindow(tk, 1, "lower");
  ASSERT_TRUE(Open(2, 8, 20, 18, 60));
  PrintInWindow(tk, 1, "upper");
  // What the screen would be with window 2 alone.
  Toolkit alone_tk(machine);
  // The expected picture comes from a second toolkit, which has its own window list but draws on
  // the same screen. The present picture is kept here because that drawing overwrites it.
  const CellArray with_both = screen().Cells();
  screen().Restore(before);
  ASSERT_TRUE(OpenWindow(alone_tk, {.handle = 2,
                                    .inner = {8, 20, 18, 60},
                                    .text = {kBlack, kWhite},
                                    .frame = {kRed, kWhite},
                                    .highlight = kBrightWhite}));
  PrintInWindow(alone_tk, 1, "upper");
  const CellArray alone = screen().Cells();
  // The screen must again show what tk has drawn before tk closes anything, or the close would
  // work on the wrong cells.
  screen().Restore(with_both);

  CloseWindow(tk, 1);
  EXPECT_EQ(screen().Cells(), alone);
  EXPECT_EQ(CurrentWindow(tk), 2);
  // Window 2 was opened over part of window 1. Closing it now must uncover the backdrop there, not
  // the remains of the window that has gone.
  CloseWindow(tk, 2);
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(WindowTest, ReopeningAnOpenHandleClosesItFirst) {
  PaintBackdrop();
  const CellArray before = screen().Cells();
  ASSERT_TRUE(Open(4, 5, 5, 10, 30));
  ASSERT_TRUE(Open(4, 12, 40, 14, 60));
  // A handle has one place in the stack. The two rectangles lie apart, so the single close below
  // restores the screen only if the first was already taken down.
  EXPECT_EQ(tk.windows.stack.size(), 1u);
  CloseWindow(tk, 4);
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(WindowTest, RefusedRectanglesAndHandlesChangeNothing) {
  PaintBackdrop();
  const CellArray before = screen().Cells();
  struct Case {
    int handle, row1, col1, row2, col2;
  };
  // The first row has handles outside 1..10. Then come insides whose frame would fall on row 1,
  // column 0, row 26 or column 81, and two that end before they start.
  const Case cases[] = {
      {0, 5, 5, 10, 10}, {11, 5, 5, 10, 10}, {-3, 5, 5, 10, 10},
      {1, 2, 5, 10, 10}, {1, 5, 1, 10, 10},  {1, 5, 5, 25, 10},
      {1, 5, 5, 10, 80}, {1, 10, 5, 9, 10},  {1, 5, 10, 10, 9},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Open(c.handle, c.row1, c.col1, c.row2, c.col2))
        << c.handle << " " << c.row1 << "," << c.col1 << " " << c.row2 << "," << c.col2;
  }
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_EQ(CurrentWindow(tk), 0);
  EXPECT_TRUE(Open(1, 3, 2, 24, 79));  // the largest inside allowed
}

TEST_F(WindowTest, NextFreeWindowAndInitWindows) {
  EXPECT_EQ(NextFreeWindow(tk), 1);
  for (int h = 1; h <= 10; ++h) ASSERT_TRUE(Open(h, 5, 5, 6, 6 + h));
  // Zero means that all ten handles are taken.
  EXPECT_EQ(NextFreeWindow(tk), 0);
  CloseWindow(tk, 4);
  EXPECT_EQ(NextFreeWindow(tk), 4);
  const CellArray shown = screen().Cells();
  InitWindows(tk);
  EXPECT_EQ(NextFreeWindow(tk), 1);
  EXPECT_EQ(CurrentWindow(tk), 0);
  EXPECT_EQ(screen().Cells(), shown);  // forgetting does not repaint
}

TEST_F(WindowTest, OperationsWithoutAWindowDoNothing) {
  PaintBackdrop();
  const CellArray before = screen().Cells();
  SetWindowCursor(tk, 1, 1);
  SetWindowColors(tk, kBlue, kGreen);
  PrintInWindow(tk, 1, "text");
  DrawWindowRule(tk, 1);
  DrawWindowBox(tk, 1, 1, 3, 3);
  ClearWindow(tk);
  // Handle 3 is in range but not open and 99 is out of range; both are ignored.
  CloseWindow(tk, 3);
  CloseWindow(tk, 99);
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_EQ(WindowRowCount(tk, 1), 0);
  EXPECT_EQ(WindowRowCount(tk, 42), 0);
}

TEST_F(WindowTest, CloseBoxSitsInTheTopFrame) {
  ASSERT_TRUE(Open(1, 8, 10, 15, 70, 2, "", kYes));
  EXPECT_EQ(screen().Text(7, 9, 5), "╔═[■]"_cp437);
  const Window& w = tk.windows.slot[1];
  // The frame's corner is at column 9, so the three characters of the box take columns 11..13 of
  // frame row 7, and a hit on a bracket counts.
  EXPECT_TRUE(OnCloseBox(w, 7, 11));
  EXPECT_TRUE(OnCloseBox(w, 7, 13));
  EXPECT_FALSE(OnCloseBox(w, 7, 14));
  EXPECT_FALSE(OnCloseBox(w, 8, 12));
  // A slot with no open window has no close box, even at a cell that matches window 1's.
  EXPECT_FALSE(OnCloseBox(tk.windows.slot[2], 7, 12));
}

TEST_F(WindowTest, WindowAtFindsTheTopmostFrameUnderACell) {
  ASSERT_TRUE(Open(1, 5, 5, 15, 40));
  ASSERT_TRUE(Open(2, 8, 20, 18, 60));
  // Both windows cover this cell; the one opened later wins.
  EXPECT_EQ(WindowAt(tk, 10, 30), 2);
  EXPECT_EQ(WindowAt(tk, 6, 6), 1);
  EXPECT_EQ(WindowAt(tk, 4, 4), 1);  // the frame counts
  EXPECT_EQ(WindowAt(tk, 22, 70), 0);
}

struct PrintTest : WindowTest {
  // Inside rows 5..7, columns 11..20 (3 rows of 10).
  void SetUp() override { ASSERT_TRUE(Open(1, 5, 11, 7, 20)); }
  // Inner row 1 is screen row 5, hence the 4.
  std::string Row(int inner_row) { return screen().Text(4 + inner_row, 11, 10); }
  const Window& W() { return tk.windows.slot[1]; }
};

TEST_F(PrintTest, ModesTable) {
  struct Case {
    // Modes 1 and -1 cut the text at the edge, 2 and -2 break it at the width, 3 and -3 break
    // between words, and 4 centres it. A positive mode ends at the start of the next line, a
    // negative one just after the text. So -1 with 13 letters stops at column 11, one past the
    // edge, and a word of 14 letters in mode -3 is split after 10, leaving the cursor at column 5.
    int mode;
    std::string text;
    std::string row1, row2;
    int cursor_row, cursor_col;
  };
  const Case cases[] = {
      {1, "abcdefghijklm", "abcdefghij", "          ", 2, 1},
      {-1, "abcdefghijklm", "abcdefghij", "          ", 1, 11},
      {-1, "abc", "abc       ", "          ", 1, 4},
      {2, "abcdefghijklm", "abcdefghij", "klm       ", 3, 1},
      {-2, "abcdefghijklm", "abcdefghij", "klm       ", 2, 4},
      {3, "one two three", "one two   ", "three     ", 3, 1},
      {-3, "one two three", "one two   ", "three     ", 2, 6},
      {-3, "abcdefghijklmn", "abcdefghij", "klmn      ", 2, 5},
      {4, "mid", "   mid    ", "          ", 2, 1},
      {4, "abcdefghijklm", "abcdefghij", "          ", 2, 1},
  };
  for (const Case& c : cases) {
    // Clearing also homes the cursor, so each case starts at row 1, column 1.
    ClearWindow(tk);
    PrintInWindow(tk, c.mode, c.text);
    EXPECT_EQ(Row(1), c.row1) << c.mode << " " << c.text;
    EXPECT_EQ(Row(2), c.row2) << c.mode << " " << c.text;
    EXPECT_EQ(W().cursor_row, c.cursor_row) << c.mode << " " << c.text;
    EXPECT_EQ(W().cursor_col, c.cursor_col) << c.mode << " " << c.text;
  }
}

TEST_F(PrintTest, UnknownModesPrintNothing) {
  // Centring has no negative form, so -4 is as unknown as 0 or 5.
  for (int mode : {0, 5, -4, -5, 100}) PrintInWindow(tk, mode, "x");
  EXPECT_EQ(Row(1), std::string(10, ' '));
  EXPECT_EQ(W().cursor_row, 1);
}

TEST_F(PrintTest, NextLinePastTheLastRowScrollsTheInside) {
  PrintInWindow(tk, 1, "one");
  PrintInWindow(tk, 1, "two");
  // Moving on from row 3 scrolls at once, before there is more text: the rows become two, three
  // and a blank one. The fourth print fills that blank and scrolls again.
  PrintInWindow(tk, 1, "three");
  PrintInWindow(tk, 1, "four");
  EXPECT_EQ(Row(1), "three     ");
  EXPECT_EQ(Row(2), "four      ");
  EXPECT_EQ(Row(3), std::string(10, ' '));
  EXPECT_EQ(W().cursor_row, 3);
  // The frame does not scroll with the inside.
  EXPECT_EQ(screen().Text(4, 10, 1), "┌"_cp437);
}

TEST_F(PrintTest, PrintsInTheCurrentColours) {
  SetWindowColors(tk, kYellow, kBlue);
  PrintInWindow(tk, -1, "hi");
  // Yellow 14 on blue 1 gives 0x1E.
  EXPECT_EQ(screen().AttrAt(5, 11), 0x1E);
  EXPECT_EQ(screen().AttrAt(5, 13), 0x70);  // the rest keeps the window's colours
}

TEST_F(PrintTest, RowZeroAndTheBottomFrameLineTakeText) {
  // Row 0 is the top frame line, and column 2 is screen column 12. Nine characters fit up to
  // column 20, so the title is cut after "th".
  SetWindowCursor(tk, 0, 2);
  PrintInWindow(tk, -1, " Title that is too long ");
  EXPECT_EQ(screen().Text(4, 10, 12), "┌─ Title th┐"_cp437);
  EXPECT_EQ(screen().Text(4, 21, 1), "┐"_cp437);  // the corner survives the cut
  SetWindowCursor(tk, 4, 3);
  PrintInWindow(tk, -1, " Line 1 ");
  EXPECT_EQ(screen().Text(8, 10, 12), "└── Line 1 ┘"_cp437);
  SetWindowCursor(tk, 0, 1);
  // Two letters centred in 10 leave 4 cells before them, which is screen column 15. The line
  // advance then goes from row 0 to row 1.
  PrintInWindow(tk, 4, "Hd");
  EXPECT_EQ(screen().Text(4, 15, 2), "Hd");
  EXPECT_EQ(W().cursor_row, 1);
}

TEST_F(PrintTest, CursorOutsideTheWindowIsRefused) {
  SetWindowCursor(tk, 2, 3);
  // With 3 rows of 10, the cursor may be on rows 0..4 and columns 1..11; each pair here is one
  // step outside. A refused call leaves both values as they were.
  for (auto [row, col] : {std::pair{-1, 1}, {5, 1}, {1, 0}, {1, 12}}) {
    SetWindowCursor(tk, row, col);
    EXPECT_EQ(W().cursor_row, 2);
    EXPECT_EQ(W().cursor_col, 3);
  }
  SetWindowCursor(tk, 4, 11);  // bottom frame line, one past the edge
  EXPECT_EQ(W().cursor_row, 4);
}

TEST_F(PrintTest, RuleJoinsTheFrame) {
  DrawWindowRule(tk, 2);
  // The rule reaches one cell past the inside on both sides, replacing the frame's own cells with
  // joins in the frame's colours.
  EXPECT_EQ(screen().Text(6, 10, 12), "├──────────┤"_cp437);
  EXPECT_EQ(screen().AttrAt(6, 10), 0x74);
  const CellArray before = screen().Cells();
  // Rows 0 and 4 are frame lines: text may go there, but a rule may not.
  DrawWindowRule(tk, 0);
  DrawWindowRule(tk, 4);
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(WindowTest, RuleAcrossADoubleFrameUsesMixedJoins) {
  // Built on WindowTest because PrintTest would already have opened window 1 with a single border.
  ASSERT_TRUE(Open(1, 5, 11, 7, 14, 2));
  DrawWindowRule(tk, 1);
  EXPECT_EQ(screen().Text(5, 10, 6), "╟────╢"_cp437);
}

TEST_F(PrintTest, BoxInsideTheWindowIsClipped) {
  DrawWindowBox(tk, 1, 2, 3, 5);
  EXPECT_EQ(Row(1), " ┌──┐     "_cp437);
  EXPECT_EQ(Row(2), " │  │     "_cp437);
  EXPECT_EQ(Row(3), " └──┘     "_cp437);
  ClearWindow(tk);
  DrawWindowBox(tk, 2, 8, 9, 30);  // reaches past the inside
  // Only the top and left edges fall inside. The box starts at column 8, so three of its cells
  // show before the inside ends at column 10.
  EXPECT_EQ(Row(2), "       ┌──"_cp437);
  EXPECT_EQ(screen().Text(6, 21, 1), "│"_cp437);  // the window's own frame is untouched
  const CellArray before = screen().Cells();
  // Top and bottom are the same row, which leaves no room for two edges.
  DrawWindowBox(tk, 2, 2, 2, 6);  // not a box
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(PrintTest, ClearWindowBlanksInTheCurrentColoursAndHomesTheCursor) {
  PrintInWindow(tk, 1, "text");
  SetWindowColors(tk, kBrightWhite, kBlue);
  ClearWindow(tk);
  EXPECT_EQ(Row(1), std::string(10, ' '));
  // The last cell of the inside shows that the whole area was filled, in bright white 15 on blue
  // 1.
  EXPECT_EQ(screen().AttrAt(7, 20), 0x1F);
  EXPECT_EQ(W().cursor_row, 1);
  EXPECT_EQ(W().cursor_col, 1);
}

}  // namespace
}  // namespace lk::platform
