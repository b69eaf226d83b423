/*
 * Adds buttons and edit fields to an open window and checks their cells, colours, hit areas and
 * table entries. A control goes to the window opened last, at a row and column counted from 1 at
 * the window's inside, while hit tests take screen positions; the tests get from one to the other
 * by adding 7 and 9. Buttons and fields have separate tables indexed by handle, and an entry goes
 * when its window is closed or its handle is added again. The last two tests cover the focus
 * colour and the spacing of a button row, which need no window.
 */
#include "platform/toolkit/controls.h"

#include <gtest/gtest.h>

#include "platform/machine/cp437.h"
#include "platform/machine/program_exit.h"
#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

struct ControlsTest : ToolkitTest {
  // Inside rows 8..15, columns 10..70; text 0 on 7, highlight 15.
  void SetUp() override {
    // No .sizable is given here: on a window that has it, an edit field is refused. Handle 6 is
    // the window number the hit tests pass.
    ASSERT_TRUE(OpenWindow(tk, {.handle = 6,
                                .inner = {8, 10, 15, 70},
                                .text = {kBlack, kWhite},
                                .frame = {kBlack, kWhite},
                                .highlight = kBrightWhite,
                                .closable = kYes,
                                .border = kDoubleLine}));
  }
  // Inside cell (1, 1) is screen cell (8, 10), so a control at (8, 15) is read at (15, 24).
  std::string Inner(int row, int col, int length) {
    return screen().Text(7 + row, 9 + col, length);
  }
  // The background is in the high four bits and the text colour in the low four: 0x70 is black on
  // white, 0x07 the reverse.
  std::uint8_t InnerAttr(int row, int col) { return screen().AttrAt(7 + row, 9 + col); }
};

TEST_F(ControlsTest, PushButtonsShowNormalDefaultAndFocus) {
  // The zeros in the area leave the size to the caption: with its brackets OK takes 6 cells from
  // column 15, so the stored last column becomes 20.
  AddButton(tk, {.handle = 1,
                 .state = kButtonDefault,
                 .caption = "OK",
                 .area = {8, 15, 0, 0},
                 .kind = kPushButton});
  AddButton(tk, {.handle = 2,
                 .state = kButtonNormal,
                 .caption = "Quit",
                 .area = {8, 37, 0, 0},
                 .kind = kPushButton});
  EXPECT_EQ(Inner(8, 15, 6), "< OK >");
  EXPECT_EQ(Inner(8, 37, 8), "< Quit >");
  EXPECT_EQ(InnerAttr(8, 15), 0x7F);  // the default's brackets in the highlight colour
  EXPECT_EQ(InnerAttr(8, 37), 0x70);
  // Draws button 2 again, now with the focus. Its caption starts at column 39, after the bracket
  // and a blank, and is the part that changes colour; the bracket at 37 keeps 0x70.
  DrawButton(tk, 2, true);
  EXPECT_EQ(InnerAttr(8, 39), 0x07);  // focus: reverse colours on the caption
  EXPECT_EQ(InnerAttr(8, 37), 0x70);
  const Button& ok = tk.controls.button[1];
  EXPECT_EQ(ok.window, 6);
  EXPECT_EQ(ok.col2, 20);
}

TEST_F(ControlsTest, GivenWidthCentresTheCaption) {
  AddButton(tk, {.handle = 3,
                 .state = kButtonNormal,
                 .caption = "Go",
                 .area = {2, 5, 2, 14},
                 .kind = kPushButton});
  // Columns 5 to 14 are 10 cells: two brackets with 8 between them, of which the 2 letters leave 3
  // on each side.
  EXPECT_EQ(Inner(2, 5, 10), "<   Go   >");
}

TEST_F(ControlsTest, CheckBoxesOptionButtonsAndScrollBars) {
  // For a check box state 1 is empty and 2 is marked; for a scroll bar the state is the place of
  // the thumb, counted from 1 after the first arrow.
  AddButton(tk,
            {.handle = 1, .state = 2, .caption = "Sound", .area = {1, 2, 0, 0}, .kind = kCheckBox});
  AddButton(tk,
            {.handle = 2, .state = 1, .caption = "Clock", .area = {2, 2, 0, 0}, .kind = kCheckBox});
  AddButton(
      tk,
      {.handle = 3, .state = 2, .caption = "Fast", .area = {3, 2, 0, 0}, .kind = kOptionButton});
  AddButton(
      tk,
      {.handle = 4, .state = 1, .caption = "", .area = {1, 60, 6, 0}, .kind = kVerticalScrollBar});
  AddButton(tk, {.handle = 5,
                 .state = 3,
                 .caption = "",
                 .area = {7, 40, 0, 45},
                 .kind = kHorizontalScrollBar});
  EXPECT_EQ(Inner(1, 2, 9), "[X] Sound");
  EXPECT_EQ(Inner(2, 2, 9), "[ ] Clock");
  EXPECT_EQ(Inner(3, 2, 8), "(•) Fast"_cp437);
  // The arrows take rows 1 and 6, which leaves 2 to 5 for the thumb. State 1 is the first of
  // these, row 2.
  EXPECT_EQ(Inner(1, 60, 1), "▲"_cp437);
  EXPECT_EQ(Inner(2, 60, 1), "█"_cp437);
  EXPECT_EQ(Inner(3, 60, 1), "░"_cp437);
  EXPECT_EQ(Inner(6, 60, 1), "▼"_cp437);
  // State 3 is the third cell after the arrow: column 43 in a bar from 40 to 45.
  EXPECT_EQ(Inner(7, 40, 6), "◄░░█░►"_cp437);
  EXPECT_EQ(ButtonStateOf(tk, 5), 3);
}

TEST_F(ControlsTest, InvisibleAreaDrawsNothingButIsHit) {
  const CellArray before = screen().Cells();
  AddButton(
      tk, {.handle = 7, .state = 1, .caption = "hidden", .area = {2, 3, 4, 9}, .kind = kMouseArea});
  EXPECT_EQ(screen().Cells(), before);
  // The area covers rows 2 to 4 and columns 3 to 9, both ends included, so column 9 is still a hit
  // and row 5 is not.
  EXPECT_EQ(ButtonAt(tk, 6, 7 + 3, 9 + 9), 7);
  EXPECT_EQ(ButtonAt(tk, 6, 7 + 5, 9 + 9), 0);
}

TEST_F(ControlsTest, EditFieldsAndLooseButtonsAreHitOnTheirOwnCellsOnly) {
  // Covers columns 5 to 14. The visible length of 10 sets the hit area, not the 3 characters of
  // text or the maximum of 20.
  AddEditField(
      tk, {.handle = 1, .text = "abc", .row = 4, .col = 5, .visible_length = 10, .max_length = 20});
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 5), 1);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 14), 1);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 15), 0);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 4), 0);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 3, 9 + 5), 0);
  EXPECT_EQ(EditFieldAt(tk, 3, 7 + 4, 9 + 5), 0);  // not an open window

  // A loose button is a value the caller holds and has no handle, so its hit test is given the
  // button itself along with the window. It covers the same columns 15 to 20 as an added one
  // would.
  const Button ok = LoosePushButton("OK", kButtonNormal, 8, 15);
  EXPECT_TRUE(LooseButtonAt(tk, 6, ok, 7 + 8, 9 + 15));
  EXPECT_TRUE(LooseButtonAt(tk, 6, ok, 7 + 8, 9 + 20));
  EXPECT_FALSE(LooseButtonAt(tk, 6, ok, 7 + 8, 9 + 21));
  EXPECT_FALSE(LooseButtonAt(tk, 6, ok, 7 + 9, 9 + 15));
  EXPECT_FALSE(LooseButtonAt(tk, 3, ok, 7 + 8, 9 + 15));
}

TEST_F(ControlsTest, CaptionsAreCutAtThirtyCharacters) {
  AddButton(tk, {.handle = 1,
                 .state = 1,
                 .caption = std::string(40, 'c'),
                 .area = {1, 1, 0, 0},
                 .kind = kPushButton});
  EXPECT_EQ(tk.controls.button[1].caption.size(), 30u);
}

TEST_F(ControlsTest, BadKindOrStateIsFatal) {
  struct Case {
    int kind, state;
  };
  // Kinds 0 and 8 are refused whatever the state. Kind 1 fails at states 0 and 4, just outside 1
  // to 3; kind 2 fails at 3 and kind 3 at 0.
  for (const Case& c : {Case{0, 1}, Case{8, 1}, Case{1, 0}, Case{1, 4}, Case{2, 3}, Case{3, 0}}) {
    // Set again for each case, because the message is printed at the cursor and the check reads it
    // from there.
    screen().Locate(3, 5);
    try {
      // Must not return: the fatal way out is a ProgramExit exception, which the test catches to
      // look at its code and at the message left on the screen.
      AddButton(
          tk,
          {.handle = 1, .state = c.state, .caption = "X", .area = {1, 1, 0, 0}, .kind = c.kind});
      ADD_FAILURE() << "kind " << c.kind << " state " << c.state << " went on";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, kToolkitFatalExitCode);
    }
    EXPECT_EQ(Trimmed(3, 5), "Cannot open button on window that can be re-sized!");
  }
}

TEST_F(ControlsTest, KindsWithoutStateRulesAcceptAnyState) {
  // State 9 would be fatal for a push button, but a mouse area has nothing to draw from it.
  AddButton(tk, {.handle = 1, .state = 9, .caption = "", .area = {1, 1, 2, 2}, .kind = kMouseArea});
  AddButton(tk, {.handle = 2,
                 .state = 1,
                 .caption = "",
                 .area = {1, 1, 2, 2},
                 .kind = 5});  // accepted, makes nothing
  EXPECT_TRUE(tk.controls.button[1].used);
  EXPECT_FALSE(tk.controls.button[2].used);
}

TEST_F(ControlsTest, OutOfRangeHandlesAndNoWindowAddNothing) {
  const CellArray before = screen().Cells();
  // Buttons take handles 1 to 50 and fields 1 to 20. These four calls try the numbers just below
  // and just above each range.
  AddButton(tk,
            {.handle = 0, .state = 1, .caption = "A", .area = {1, 1, 0, 0}, .kind = kPushButton});
  AddButton(tk,
            {.handle = 51, .state = 1, .caption = "A", .area = {1, 1, 0, 0}, .kind = kPushButton});
  AddEditField(
      tk, {.handle = 0, .text = "x", .row = 1, .col = 1, .visible_length = 5, .max_length = 5});
  AddEditField(
      tk, {.handle = 21, .text = "x", .row = 1, .col = 1, .visible_length = 5, .max_length = 5});
  AddEditField(tk, {.handle = 1,
                    .text = "x",
                    .row = 9,
                    .col = 1,
                    .visible_length = 5,
                    .max_length = 5});  // below the inside
  // The inside is 8 rows by 61 columns, so row 9 above and column 62 here are each one step past
  // the edge.
  AddEditField(
      tk, {.handle = 1, .text = "x", .row = 1, .col = 62, .visible_length = 5, .max_length = 5});
  EXPECT_EQ(screen().Cells(), before);
  // Leaves no window open, so even a valid handle and place add nothing.
  InitWindows(tk);
  AddButton(tk,
            {.handle = 1, .state = 1, .caption = "A", .area = {1, 1, 0, 0}, .kind = kPushButton});
  EXPECT_FALSE(tk.controls.button[1].used);
  // Reading with a handle out of range gives an empty value and does not end the program.
  EXPECT_EQ(ReadEditField(tk, 99), "");
  EXPECT_EQ(ButtonStateOf(tk, -1), 0);
}

TEST_F(ControlsTest, EditFieldShowsItsVisiblePartInItsColours) {
  AddEditField(
      tk, {.handle = 1, .text = "*.*", .row = 4, .col = 5, .visible_length = 53, .max_length = 52});
  // The field is filled to its visible length, 3 characters and 50 blanks, although its maximum is
  // 52.
  EXPECT_EQ(Inner(4, 5, 53), "*.*" + std::string(50, ' '));
  // The proposal stands selected: its characters in a list's selection
  // colours (white on black here), the rest of the field in its own.
  EXPECT_EQ(InnerAttr(4, 5), 0x07);
  EXPECT_EQ(InnerAttr(4, 7), 0x07);
  EXPECT_EQ(InnerAttr(4, 8), 0x70);
  // Seven characters in a field four wide: the first four show and column 9 stays untouched, yet
  // reading the field gives the whole text.
  AddEditField(tk, {.handle = 2,
                    .text = "C:\\PCB1",
                    .row = 2,
                    .col = 5,
                    .colors = {kBrightWhite, kRed},
                    .visible_length = 4,
                    .max_length = 50});
  EXPECT_EQ(Inner(2, 5, 5), "C:\\P ");
  // The field's own colours would be 0x4F, bright white on red.
  EXPECT_EQ(InnerAttr(2, 5), 0x74);  // red on white, as the tone list's bar
  EXPECT_EQ(InnerAttr(2, 8), 0x74);
  EXPECT_EQ(ReadEditField(tk, 2), "C:\\PCB1");
}

TEST_F(ControlsTest, EditFieldTextIsCutToItsMaximumAndWidthToTheInside) {
  // Two limits at once: 11 characters are cut to the maximum of 8, and 13 cells from column 55
  // would reach 67, past the inside's last column 61, so 7 remain.
  AddEditField(tk, {.handle = 1,
                    .text = "notepad.exe",
                    .row = 2,
                    .col = 55,
                    .visible_length = 13,
                    .max_length = 8});
  EXPECT_EQ(ReadEditField(tk, 1), "notepad.");
  EXPECT_EQ(tk.controls.field[1].visible_length, 7);
  AddEditField(tk, {.handle = 2,
                    .text = std::string(300, 'z'),
                    .row = 3,
                    .col = 1,
                    .visible_length = 10,
                    .max_length = 999});
  // A maximum of 999 is itself held to 255, and the 300 characters are cut to that.
  EXPECT_EQ(ReadEditField(tk, 2).size(), 255u);
}

TEST_F(ControlsTest, EditFieldOnASizableWindowIsRefusedWithAMessage) {
  ASSERT_TRUE(OpenWindow(tk, {.handle = 2,
                              .inner = {5, 10, 5, 40},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite,
                              .sizable = kYes}));
  // Moves the cursor away from both windows, so the message has a row to itself.
  screen().Locate(23, 1);
  AddEditField(
      tk,
      {.handle = 1, .text = "text", .row = 1, .col = 1, .visible_length = 10, .max_length = 10});
  // Unlike a bad button kind, this comes back to the caller: the message is printed and no field
  // is made.
  EXPECT_FALSE(tk.controls.field[1].used);
  EXPECT_EQ(Trimmed(23), "EditField cannot be opened on a window that can be re-sized!");
}

TEST_F(ControlsTest, ClosingTheWindowRemovesItsControlsOnly) {
  AddButton(tk,
            {.handle = 1, .state = 1, .caption = "Low", .area = {1, 1, 0, 0}, .kind = kPushButton});
  ASSERT_TRUE(OpenWindow(tk, {.handle = 2,
                              .inner = {5, 10, 5, 40},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite}));
  // Goes to window 2, the one opened last, while the button added earlier belongs to window 6.
  // Closing 2 has to tell them apart by the window kept in each entry.
  AddButton(
      tk, {.handle = 2, .state = 1, .caption = "High", .area = {1, 1, 0, 0}, .kind = kPushButton});
  AddEditField(
      tk,
      {.handle = 3, .text = "high", .row = 2, .col = 1, .visible_length = 10, .max_length = 10});
  CloseWindow(tk, 2);
  EXPECT_TRUE(tk.controls.button[1].used);
  EXPECT_FALSE(tk.controls.button[2].used);
  EXPECT_EQ(ReadEditField(tk, 3), "");
}

TEST_F(ControlsTest, ReAddingAHandleReplacesTheControl) {
  AddButton(tk,
            {.handle = 1, .state = 1, .caption = "One", .area = {1, 1, 0, 0}, .kind = kPushButton});
  AddButton(tk,
            {.handle = 1, .state = 2, .caption = "Two", .area = {3, 1, 0, 0}, .kind = kCheckBox});
  EXPECT_EQ(tk.controls.button[1].caption, "Two");
  EXPECT_EQ(tk.controls.button[1].kind, kCheckBox);
}

TEST(FocusAttributeTest, AlwaysDiffersFromTheText) {
  struct Case {
    int fore, back, highlight;
    std::uint8_t expected;
  };
  // The new background is the highlight without its bright bit, and the old background becomes the
  // text colour: 11 gives 3, so 15 on 1 turns into 0x31. Where that background would equal the old
  // one, as 15 gives 7 on 7, the result is 0x07.
  for (const Case& c : {Case{0, 7, 15, 0x07}, Case{15, 1, 11, 0x31}, Case{14, 4, 15, 0x74},
                        Case{7, 4, 15, 0x74}, Case{7, 7, 7, 0x07}}) {
    EXPECT_EQ(FocusAttribute(c.fore, c.back, c.highlight), c.expected)
        << c.fore << "/" << c.back << "/" << c.highlight;
  }
}

TEST(ButtonRowTest, SpreadsButtonsEvenlyOrRefuses) {
  // The widths add up to 19, which leaves 32 of 51 cells, or 8 for each of the four gaps. The
  // columns are then 9, 9 + 7 + 8 = 24 and 24 + 6 + 8 = 38.
  EXPECT_EQ(ButtonRowColumns({7, 6, 6}, 51), (std::vector<int>{9, 24, 38}));
  EXPECT_EQ(ButtonRowColumns({6}, 10), (std::vector<int>{3}));
  // The tightest fit: 6 + 10 and one blank between them make 17, with none left at the ends. At 16
  // that blank is missing, and the empty result tells the caller that the row does not fit.
  EXPECT_EQ(ButtonRowColumns({6, 10}, 17), (std::vector<int>{1, 8}));
  EXPECT_TRUE(ButtonRowColumns({6, 10}, 16).empty());
  EXPECT_TRUE(ButtonRowColumns({}, 16).empty());
}

}  // namespace
}  // namespace lk::platform
