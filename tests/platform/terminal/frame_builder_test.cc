/*
 * Checks what is sent to the terminal to make it show the DOS screen. BuildFrame compares the
 * screen with a shadow of what the terminal already shows and returns only the bytes needed to
 * close the gap. The tests either compare those bytes exactly or feed them to an emulated terminal
 * and read its cells back. BuildKeptRows and BuildNotice write without a shadow, and
 * TerminalLayout maps rows and mouse reports between the screen and terminals of other sizes.
 */
#include "platform/terminal/frame_builder.h"

#include <gtest/gtest.h>

#include "e2e/vterm_screen.h"
#include "platform/machine/cp437.h"

namespace lk::platform {
namespace {

// A screen presented frame by frame to an emulated terminal.
struct FrameTest : ::testing::Test {
  Screen screen;
  // Kept from one Present to the next, so it must describe the same terminal throughout. A test
  // that switches to a new emulator has to forget it first.
  TerminalShadow shadow;
  TerminalCaps caps;
  TerminalLayout layout{25, 80};

  // Builds one frame and then marks the screen clean. The order matters: clearing the dirty ranges
  // first would hide the changes from BuildFrame.
  std::string Present() {
    std::string frame = BuildFrame(shadow, screen, caps, layout);
    screen.ClearDirty();
    return frame;
  }
};

TEST_F(FrameTest, FirstFrameClearsAndDrawsEverythingAfterThatOnlyChanges) {
  screen.PutText(3, 5, "╔══╗"_cp437, 0x1F);
  e2e::VtermScreen term(25, 80);
  term.Write(Present());
  // The length is in UTF-8 bytes: 4 blanks and 4 glyphs of 3 bytes each make 16.
  EXPECT_EQ(term.RowText(3).substr(0, 16), "    ╔══╗");
  EXPECT_EQ(Present(), "");  // nothing changed, nothing sent

  screen.Put(1, 70, '5', 0x07);
  EXPECT_EQ(Present(), "\x1b[1;70H5");  // the pen is already 0x07 from the full frame
}

TEST_F(FrameTest, AdjacentCellsNeedOneMoveAndAttributesChangeOnlyWhereTheyDiffer) {
  Present();
  screen.PutText(2, 10, "ab", 0x1E);
  screen.Put(2, 12, 'c', 0x1E);
  screen.Put(2, 13, 'd', 0x4F);
  // The second attribute change needs no cursor move, since writing c has already left the cursor
  // on column 13. 0x1E gives 93 on 44, 0x4F gives 97 on 41.
  EXPECT_EQ(Present(), "\x1b[2;10H\x1b[0;93;44mabc\x1b[0;97;41md");
}

TEST_F(FrameTest, CellsWrittenBackToWhatTheTerminalShowsAreNotSent) {
  Present();
  screen.Put(5, 5, 'x', 0x07);
  // The cell has been touched but equals the shadow again, so being dirty alone does not cause
  // output.
  screen.Put(5, 5, ' ', 0x07);
  EXPECT_EQ(Present(), "");
}

TEST_F(FrameTest, ForgottenCellsAreAllSentAgainWithoutClearing) {
  Present();
  // ForgetCells makes the frame redraw each cell over what is there, while Forget also brings back
  // the erase that opens a first frame.
  shadow.ForgetCells();
  const std::string again = Present();
  EXPECT_EQ(again.find(caps.erase_all), std::string::npos);
  // 25 rows of 80 cells need at least one byte each.
  EXPECT_GE(again.size(), 2000u);
  shadow.Forget();
  EXPECT_NE(Present().find(caps.erase_all), std::string::npos);
}

TEST_F(FrameTest, EveryColourPairAndBlinkReachTheTerminal) {
  // The ANSI palette number of each DOS colour: red and blue trade places.
  constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // Backgrounds stop at 7 because the top bit of the attribute is blink. The 128 pairs fill rows 1
  // to 8, columns 1 to 16, and leave row 10 free for the blinking cell.
  for (int back = 0; back < 8; ++back) {
    for (int fore = 0; fore < 16; ++fore) {
      screen.Put(1 + back, 1 + fore, 'X', MakeAttributeByte(fore, back));
    }
  }
  screen.Put(10, 1, 'B', 0x8E);
  for (ColorMode mode : {ColorMode::k16, ColorMode::kTrue}) {
    caps.color = mode;
    // Each colour mode gets a new, empty emulator, so the shadow and the dirty ranges must be
    // reset or the cells from the previous pass would not be sent again.
    shadow.Forget();
    screen.MarkAllDirty();
    e2e::VtermScreen term(25, 80);
    term.Write(Present());
    for (int back = 0; back < 8; ++back) {
      for (int fore = 0; fore < 16; ++fore) {
        const e2e::TerminalCell cell = term.At(1 + back, 1 + fore);
        ASSERT_EQ(cell.ch, U'X');
        if (mode == ColorMode::kTrue) {
          // True colour is looked up by DOS number directly; the swap of red and blue concerns
          // palette numbers only.
          EXPECT_EQ(cell.fg_rgb, kVgaPalette[static_cast<std::size_t>(fore)]) << fore;
          EXPECT_EQ(cell.bg_rgb, kVgaPalette[static_cast<std::size_t>(back)]) << back;
        } else {
          EXPECT_EQ(cell.fg, kAnsi[fore]) << fore;
          EXPECT_EQ(cell.bg, kAnsi[back]) << back;
        }
        EXPECT_FALSE(cell.blink);
        // With 16 colours or more, bright colours have codes of their own and must not also turn
        // on bold.
        EXPECT_FALSE(cell.bold);
      }
    }
    EXPECT_TRUE(term.At(10, 1).blink);
  }
}

TEST_F(FrameTest, SixteenColourTerminalsGetTheSwappedAnsiNumbers) {
  // DOS blue, red, brown, light blue and yellow in ANSI palette numbers.
  const std::pair<int, int> expected[] = {{1, 4}, {4, 1}, {6, 3}, {9, 12}, {14, 11}, {7, 7}};
  // The background takes only the low three bits. Light blue 9 becomes background 1, which is ANSI
  // 4, and that equals its foreground number 12 with the bright bit removed.
  for (auto [dos, ansi] : expected) screen.Put(1, 1 + dos, '#', MakeAttributeByte(dos, dos & 7));
  e2e::VtermScreen term(25, 80);
  term.Write(Present());
  for (auto [dos, ansi] : expected) {
    EXPECT_EQ(term.At(1, 1 + dos).fg, ansi) << dos;
    EXPECT_EQ(term.At(1, 1 + dos).bg, ansi & 7) << dos;
  }
}

TEST_F(FrameTest, EightColourTerminalsShowBrightAsBold) {
  caps.color = ColorMode::k8;
  // 0x0E is brown, 6, with the bright bit set, so both cells share ANSI colour 3 and differ only
  // in bold.
  screen.Put(1, 1, 'a', 0x0E);
  screen.Put(1, 2, 'b', 0x06);
  e2e::VtermScreen term(25, 80);
  term.Write(Present());
  EXPECT_TRUE(term.At(1, 1).bold);
  EXPECT_EQ(term.At(1, 1).fg, 3);
  EXPECT_FALSE(term.At(1, 2).bold);
  EXPECT_EQ(term.At(1, 2).fg, 3);
}

TEST_F(FrameTest, LineDrawingSetOnTerminalsWithoutUtf8) {
  caps.utf8 = false;
  for (char c : std::string_view("jjkkllmmqqxx")) caps.acs[static_cast<std::size_t>(c)] = c;
  caps.acs_on = "\x1b(0";
  caps.acs_off = "\x1b(B";
  screen.PutText(2, 1, "╔═╗é"_cp437, 0x07);
  e2e::VtermScreen term(25, 80);
  const std::string frame = Present();
  term.Write(frame);
  // The double lines come back as single ones, and é, which the set lacks, as a plain e. Three
  // glyphs of 3 bytes and one letter make 10 bytes.
  EXPECT_EQ(term.RowText(2).substr(0, 10), "┌─┐e");
  // the frame leaves the alternate set again
  EXPECT_LT(frame.rfind("\x1b(0"), frame.rfind("\x1b(B"));
}

TEST_F(FrameTest, TwentyFourRowsLeaveRow24OutAndShowRow25Last) {
  layout = TerminalLayout(24, 80);
  screen.PutText(23, 1, "row 23", 0x07);
  screen.PutText(24, 1, "row 24", 0x07);
  screen.PutText(25, 1, "status", 0x1F);
  e2e::VtermScreen term(24, 80);
  term.Write(Present());
  EXPECT_EQ(term.RowText(23).substr(0, 6), "row 23");
  EXPECT_EQ(term.RowText(24).substr(0, 6), "status");
  EXPECT_FALSE(term.Contains("row 24"));
  screen.PutText(24, 1, "other!", 0x07);
  // The row has no place on this terminal, so changing it sends nothing.
  EXPECT_EQ(Present(), "");
}

TEST_F(FrameTest, LargerTerminalsShowTheScreenTopLeftAndTheRestBlank) {
  layout = TerminalLayout(40, 132);
  screen.Fill(1, 1, 25, 80, 'x', 0x07);
  e2e::VtermScreen term(40, 132);
  term.Write("stale text everywhere");
  term.Write(Present());
  EXPECT_EQ(term.At(25, 80).ch, U'x');
  EXPECT_FALSE(term.Contains("stale"));
  // The emulator reports 0 for a cell that holds no character, as opposed to a written blank.
  EXPECT_EQ(term.At(26, 1).ch, 0u);
  EXPECT_EQ(term.At(1, 81).ch, 0u);
}

TEST_F(FrameTest, CursorShownOnlyWhereTheScreenSaysAndHiddenWhileDrawing) {
  EXPECT_NE(Present().find(caps.cursor_hide), std::string::npos);
  screen.Locate(5, 10);
  screen.SetCursorVisible(true);
  // The first frame has already hidden the cursor, so this one needs only the move and the show
  // sequence.
  EXPECT_EQ(Present(), "\x1b[5;10H" + caps.cursor_show);
  screen.Put(1, 1, 'q', 0x07);
  const std::string frame = Present();
  // Drawing moves the cursor, so it is hidden first, then put back to its own cell before it is
  // shown again.
  EXPECT_EQ(frame, caps.cursor_hide + "\x1b[1;1Hq\x1b[5;10H" + caps.cursor_show);
  screen.SetCursorVisible(false);
  EXPECT_EQ(Present(), caps.cursor_hide);
  EXPECT_EQ(Present(), "");
}

TEST_F(FrameTest, CursorOnTheLeftOutRowStaysHidden) {
  layout = TerminalLayout(24, 80);
  Present();
  screen.Locate(24, 3);
  screen.SetCursorVisible(true);
  EXPECT_EQ(Present(), "");
  screen.Locate(25, 3);
  // Screen row 25 stands on terminal row 24 in this layout, and the move uses the terminal's
  // number.
  EXPECT_EQ(Present(), "\x1b[24;3H" + caps.cursor_show);
}

TEST_F(FrameTest, AfterTheLastColumnTheCursorIsPlacedAgain) {
  Present();
  screen.Put(3, 80, 'a', 0x07);
  screen.Put(4, 1, 'b', 0x07);
  // After a write in column 80 terminals hold the cursor there until the next character. The frame
  // therefore sends an explicit move, even though the next cell is the first of the following row.
  EXPECT_EQ(Present(), "\x1b[3;80Ha\x1b[4;1Hb");
}

TEST_F(FrameTest, BottomRightCellAvoidedWhereWritingItWouldScroll) {
  // Stands for a terminal that scrolls as soon as its bottom right cell is written, which would
  // shift the whole picture up by a row.
  caps.avoid_last_cell = true;
  screen.Put(25, 80, 'z', 0x07);
  screen.Put(25, 79, 'y', 0x07);
  e2e::VtermScreen term(25, 80);
  term.Write(Present());
  EXPECT_EQ(term.At(25, 79).ch, U'y');
  EXPECT_NE(term.At(25, 80).ch, U'z');
  layout = TerminalLayout(26, 80);  // on a taller terminal the cell is safe
  shadow.Forget();
  screen.MarkAllDirty();
  e2e::VtermScreen tall(26, 80);
  tall.Write(Present());
  EXPECT_EQ(tall.At(25, 80).ch, U'z');
}

// The rows a child program's output is to follow, on a terminal that shows
// something else: cleared, the rows in their colours, the cursor below them
// in the terminal's own colours.
TEST_F(FrameTest, KeptRowsStandAboveTheChildsOutput) {
  screen.Fill(1, 1, 25, 80, ' ', MakeAttributeByte(14, 0));
  screen.PutText(1, 1, "╒════╕"_cp437, MakeAttributeByte(14, 0));
  screen.PutText(2, 1, "│ name │"_cp437, MakeAttributeByte(14, 0));
  screen.PutText(3, 75, "blue  ", MakeAttributeByte(15, 1));  // visible blanks on blue
  screen.PutText(4, 1, "not kept", MakeAttributeByte(14, 0));
  // One width that fits exactly, one with room to spare, and one that cuts the kept rows off at
  // column 60.
  for (const int cols : {80, 132, 60}) {
    e2e::VtermScreen term(30, cols);
    // Old text the output has to clear: it runs to the middle of row 3 at 80 columns and into row
    // 4 at 60.
    term.Write(std::string(200, 'x'));
    const std::string out = BuildKeptRows(screen, 3, caps, TerminalLayout(30, cols));
    term.Write(out);
    EXPECT_EQ(term.RowText(1).substr(0, 18), "╒════╕") << cols;
    EXPECT_EQ(term.RowText(2).substr(0, 12), "│ name │") << cols;
    EXPECT_EQ(term.At(1, 1).fg, 11) << cols;                    // yellow
    // Column 79 is one of the blanks after "blue", so this proves that blanks with a coloured
    // background are sent too. At 60 columns the cell does not exist, and -1 stands for the
    // default colour.
    EXPECT_EQ(term.At(3, 79).bg, cols >= 80 ? 4 : -1) << cols;  // blue, where it fits
    EXPECT_EQ(term.RowText(3).find('x'), std::string::npos) << cols;
    // Covers both the old x characters and "not kept", which is on the screen's row 4 but beyond
    // the three rows asked for.
    EXPECT_EQ(term.RowText(4), std::string(static_cast<std::size_t>(cols), ' ')) << cols;
    EXPECT_EQ(term.cursor_row(), 4) << cols;
    EXPECT_EQ(term.cursor_col(), 1) << cols;
    // The child's own output starts in the terminal's default colours.
    term.Write("$ ");
    EXPECT_EQ(term.At(4, 1).fg, -1) << cols;
    EXPECT_EQ(term.At(4, 1).bg, -1) << cols;
    EXPECT_EQ(out.find("\x1b[?25l"), std::string::npos) << "the cursor stays shown";
  }
}

TEST_F(FrameTest, KeptRowsUseTheLineDrawingSetWithoutUtf8AndLeaveIt) {
  caps.utf8 = false;
  for (char c : std::string_view("lkqx")) caps.acs[static_cast<std::size_t>(c)] = c;
  caps.acs_on = "\x1b(0";
  caps.acs_off = "\x1b(B";
  screen.PutText(1, 1, "┌──┐"_cp437, 0x0E);
  const std::string out = BuildKeptRows(screen, 1, caps, TerminalLayout(25, 80));
  e2e::VtermScreen term(25, 80);
  // If the alternate set were still on, the k of "ok" would show as a corner.
  term.Write(out + "ok");
  EXPECT_EQ(term.RowText(1).substr(0, 12), "┌──┐");
  EXPECT_EQ(term.RowText(2).substr(0, 2), "ok");
}

TEST(TerminalLayoutTest, FitsAndMouseMapping) {
  struct Row {
    int rows, cols;
    TerminalLayout::Fit fit;
    int screen_row_of_24;  // terminal row showing screen row 24
    int screen_row_of_25;
  };
  using Fit = TerminalLayout::Fit;
  // A 0 means that the screen row is not shown: only row 24 on a terminal of 24 rows, and both
  // rows where the terminal is too small. One missing column is enough for that, as 24 by 79
  // shows.
  for (const Row& r : std::initializer_list<Row>{{25, 80, Fit::kWhole, 24, 25},
                                                 {50, 200, Fit::kWhole, 24, 25},
                                                 {24, 80, Fit::kWithoutRow24, 0, 24},
                                                 {24, 79, Fit::kTooSmall, 0, 0},
                                                 {23, 100, Fit::kTooSmall, 0, 0}}) {
    const TerminalLayout layout(r.rows, r.cols);
    EXPECT_EQ(layout.fit(), r.fit) << r.rows << "x" << r.cols;
    EXPECT_EQ(layout.TerminalRow(24), r.screen_row_of_24) << r.rows;
    EXPECT_EQ(layout.TerminalRow(25), r.screen_row_of_25) << r.rows;
  }
  // The way back from terminal to screen: terminal row 24 is screen row 25, while the rows above
  // keep their numbers.
  EXPECT_EQ(TerminalLayout(24, 80).ScreenCell(24, 7), (std::pair{25, 7}));
  EXPECT_EQ(TerminalLayout(24, 80).ScreenCell(23, 7), (std::pair{23, 7}));
  EXPECT_EQ(TerminalLayout(40, 120).ScreenCell(25, 80), (std::pair{25, 80}));
  EXPECT_FALSE(TerminalLayout(40, 120).ScreenCell(40, 120)) << "below and right of the screen";
  EXPECT_FALSE(TerminalLayout(40, 120).ScreenCell(26, 1));
  EXPECT_FALSE(TerminalLayout(40, 120).ScreenCell(1, 81));
  // While the terminal is too small, even its top left cell belongs to no screen cell.
  EXPECT_FALSE(TerminalLayout(10, 40).ScreenCell(1, 1));
}

// In a terminal larger than the screen the blank cells around it point at
// nothing: a report there keeps the pointer on the last screen cell it was on
// and can only let buttons up (a drag that leaves the screen still ends), so
// a click below "[ESC] Exit" or a rest below the bottom-left cell does nothing.
TEST(TerminalLayoutTest, AReportOutsideTheScreenKeepsTheLastCellAndOnlyLetsButtonsUp) {
  struct Case {
    const char* what;
    int rows, cols;
    MouseState report;
    MouseState last;
    // Empty only where the terminal is too small to show the screen. Otherwise there is a state to
    // report, if need be the last one with buttons let go.
    std::optional<MouseState> seen;
  };
  const MouseState held{20, 30, true, false};
  const MouseState up{20, 30, false, false};
  const Case cases[] = {
      {"inside", 40, 120, {12, 5, true, false}, up, MouseState{12, 5, true, false}},
      {"a press below the screen", 40, 120, {30, 62, true, false}, up, up},
      {"a press right of it", 40, 120, {12, 100, false, true}, up, up},
      {"resting below the corner", 40, 120, {40, 1, false, false}, up, up},
      {"held out of the screen", 40, 120, {30, 62, true, false}, held, held},
      {"let go out of the screen", 40, 120, {30, 62, false, false}, held, up},
      {"the last row of 24 is row 25",
       24,
       80,
       {24, 7, true, false},
       up,
       MouseState{25, 7, true, false}},
      {"the notice shows", 10, 40, {1, 1, true, false}, up, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalLayout(c.rows, c.cols).PointerAt(c.report, c.last), c.seen) << c.what;
  }
}

TEST(TerminalLayoutTest, NoticeFitsTheSmallTerminal) {
  const TerminalCaps caps;
  // 24 by 79 is short by a single column, and 3 by 12 is narrower than the message.
  for (auto [rows, cols] : {std::pair{10, 40}, std::pair{24, 79}, std::pair{3, 12}}) {
    e2e::VtermScreen term(rows, cols);
    term.Write("old");
    term.Write(BuildNotice(caps, TerminalLayout(rows, cols)));
    EXPECT_FALSE(term.Contains("old"));
    // The whole message is 34 characters long. At 12 columns just its first 12, "Terminal too",
    // are sure to stand on one row.
    EXPECT_TRUE(term.Contains(cols >= 34 ? "Terminal too small: 80 x 25 needed" : "Terminal too"))
        << rows << "x" << cols;
    EXPECT_FALSE(term.cursor_visible());
  }
}

}  // namespace
}  // namespace lk::platform
