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
    ASSERT_TRUE(OpenWindow(tk, 6, 8, 10, 15, 70, 0, 7, 0, 7, 15, kNo, kYes, kNo, kYes, 2, ""));
  }
  std::string Inner(int row, int col, int length) {
    return screen().Text(7 + row, 9 + col, length);
  }
  std::uint8_t InnerAttr(int row, int col) { return screen().AttrAt(7 + row, 9 + col); }
};

TEST_F(ControlsTest, PushButtonsShowNormalDefaultAndFocus) {
  AddButton(tk, 1, kButtonDefault, "OK", 8, 15, 0, 0, kPushButton);
  AddButton(tk, 2, kButtonNormal, "Quit", 8, 37, 0, 0, kPushButton);
  EXPECT_EQ(Inner(8, 15, 6), "< OK >");
  EXPECT_EQ(Inner(8, 37, 8), "< Quit >");
  EXPECT_EQ(InnerAttr(8, 15), 0x7F);  // the default's brackets in the highlight colour
  EXPECT_EQ(InnerAttr(8, 37), 0x70);
  DrawButton(tk, 2, true);
  EXPECT_EQ(InnerAttr(8, 39), 0x07);  // focus: reverse colours on the caption
  EXPECT_EQ(InnerAttr(8, 37), 0x70);
  const Button& ok = tk.controls.button[1];
  EXPECT_EQ(ok.window, 6);
  EXPECT_EQ(ok.col2, 20);
}

TEST_F(ControlsTest, GivenWidthCentresTheCaption) {
  AddButton(tk, 3, kButtonNormal, "Go", 2, 5, 2, 14, kPushButton);
  EXPECT_EQ(Inner(2, 5, 10), "<   Go   >");
}

TEST_F(ControlsTest, CheckBoxesOptionButtonsAndScrollBars) {
  AddButton(tk, 1, 2, "Sound", 1, 2, 0, 0, kCheckBox);
  AddButton(tk, 2, 1, "Clock", 2, 2, 0, 0, kCheckBox);
  AddButton(tk, 3, 2, "Fast", 3, 2, 0, 0, kOptionButton);
  AddButton(tk, 4, 1, "", 1, 60, 6, 0, kVerticalScrollBar);
  AddButton(tk, 5, 3, "", 7, 40, 0, 45, kHorizontalScrollBar);
  EXPECT_EQ(Inner(1, 2, 9), "[X] Sound");
  EXPECT_EQ(Inner(2, 2, 9), "[ ] Clock");
  EXPECT_EQ(Inner(3, 2, 8), "(•) Fast"_cp437);
  EXPECT_EQ(Inner(1, 60, 1), "▲"_cp437);
  EXPECT_EQ(Inner(2, 60, 1), "█"_cp437);
  EXPECT_EQ(Inner(3, 60, 1), "░"_cp437);
  EXPECT_EQ(Inner(6, 60, 1), "▼"_cp437);
  EXPECT_EQ(Inner(7, 40, 6), "◄░░█░►"_cp437);
  EXPECT_EQ(ButtonStateOf(tk, 5), 3);
}

TEST_F(ControlsTest, InvisibleAreaDrawsNothingButIsHit) {
  const CellArray before = screen().Cells();
  AddButton(tk, 7, 1, "hidden", 2, 3, 4, 9, kMouseArea);
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_EQ(ButtonAt(tk, 6, 7 + 3, 9 + 9), 7);
  EXPECT_EQ(ButtonAt(tk, 6, 7 + 5, 9 + 9), 0);
}

TEST_F(ControlsTest, EditFieldsAndLooseButtonsAreHitOnTheirOwnCellsOnly) {
  AddEditField(tk, 1, "abc", 4, 5, 0, 0, 10, 20);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 5), 1);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 14), 1);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 15), 0);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 4, 9 + 4), 0);
  EXPECT_EQ(EditFieldAt(tk, 6, 7 + 3, 9 + 5), 0);
  EXPECT_EQ(EditFieldAt(tk, 3, 7 + 4, 9 + 5), 0);  // not an open window

  const Button ok = LoosePushButton("OK", kButtonNormal, 8, 15);
  EXPECT_TRUE(LooseButtonAt(tk, 6, ok, 7 + 8, 9 + 15));
  EXPECT_TRUE(LooseButtonAt(tk, 6, ok, 7 + 8, 9 + 20));
  EXPECT_FALSE(LooseButtonAt(tk, 6, ok, 7 + 8, 9 + 21));
  EXPECT_FALSE(LooseButtonAt(tk, 6, ok, 7 + 9, 9 + 15));
  EXPECT_FALSE(LooseButtonAt(tk, 3, ok, 7 + 8, 9 + 15));
}

TEST_F(ControlsTest, CaptionsAreCutAtThirtyCharacters) {
  AddButton(tk, 1, 1, std::string(40, 'c'), 1, 1, 0, 0, kPushButton);
  EXPECT_EQ(tk.controls.button[1].caption.size(), 30u);
}

TEST_F(ControlsTest, BadKindOrStateIsFatal) {
  struct Case {
    int kind, state;
  };
  for (const Case& c : {Case{0, 1}, Case{8, 1}, Case{1, 0}, Case{1, 4}, Case{2, 3}, Case{3, 0}}) {
    screen().Locate(3, 5);
    try {
      AddButton(tk, 1, c.state, "X", 1, 1, 0, 0, c.kind);
      ADD_FAILURE() << "kind " << c.kind << " state " << c.state << " went on";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, kToolkitFatalExitCode);
    }
    EXPECT_EQ(Trimmed(3, 5), "Cannot open button on window that can be re-sized!");
  }
}

TEST_F(ControlsTest, KindsWithoutStateRulesAcceptAnyState) {
  AddButton(tk, 1, 9, "", 1, 1, 2, 2, kMouseArea);
  AddButton(tk, 2, 1, "", 1, 1, 2, 2, 5);  // accepted, makes nothing
  EXPECT_TRUE(tk.controls.button[1].used);
  EXPECT_FALSE(tk.controls.button[2].used);
}

TEST_F(ControlsTest, OutOfRangeHandlesAndNoWindowAddNothing) {
  const CellArray before = screen().Cells();
  AddButton(tk, 0, 1, "A", 1, 1, 0, 0, kPushButton);
  AddButton(tk, 51, 1, "A", 1, 1, 0, 0, kPushButton);
  AddEditField(tk, 0, "x", 1, 1, 0, 0, 5, 5);
  AddEditField(tk, 21, "x", 1, 1, 0, 0, 5, 5);
  AddEditField(tk, 1, "x", 9, 1, 0, 0, 5, 5);  // below the inside
  AddEditField(tk, 1, "x", 1, 62, 0, 0, 5, 5);
  EXPECT_EQ(screen().Cells(), before);
  InitWindows(tk);
  AddButton(tk, 1, 1, "A", 1, 1, 0, 0, kPushButton);
  EXPECT_FALSE(tk.controls.button[1].used);
  EXPECT_EQ(ReadEditField(tk, 99), "");
  EXPECT_EQ(ButtonStateOf(tk, -1), 0);
}

TEST_F(ControlsTest, EditFieldShowsItsVisiblePartInItsColours) {
  AddEditField(tk, 1, "*.*", 4, 5, 0, 0, 53, 52);
  EXPECT_EQ(Inner(4, 5, 53), "*.*" + std::string(50, ' '));
  EXPECT_EQ(InnerAttr(4, 5), 0x70);
  AddEditField(tk, 2, "C:\\PCB1", 2, 5, 15, 4, 4, 50);
  EXPECT_EQ(Inner(2, 5, 5), "C:\\P ");
  EXPECT_EQ(InnerAttr(2, 5), 0x4F);
  EXPECT_EQ(ReadEditField(tk, 2), "C:\\PCB1");
}

TEST_F(ControlsTest, EditFieldTextIsCutToItsMaximumAndWidthToTheInside) {
  AddEditField(tk, 1, "notepad.exe", 2, 55, 0, 0, 13, 8);
  EXPECT_EQ(ReadEditField(tk, 1), "notepad.");
  EXPECT_EQ(tk.controls.field[1].visible_length, 7);
  AddEditField(tk, 2, std::string(300, 'z'), 3, 1, 0, 0, 10, 999);
  EXPECT_EQ(ReadEditField(tk, 2).size(), 255u);
}

TEST_F(ControlsTest, EditFieldOnASizableWindowIsRefusedWithAMessage) {
  ASSERT_TRUE(OpenWindow(tk, 2, 5, 10, 5, 40, 0, 7, 0, 7, 15, kNo, kNo, kYes, kYes, 1, ""));
  screen().Locate(23, 1);
  AddEditField(tk, 1, "text", 1, 1, 0, 0, 10, 10);
  EXPECT_FALSE(tk.controls.field[1].used);
  EXPECT_EQ(Trimmed(23), "EditField cannot be opened on a window that can be re-sized!");
}

TEST_F(ControlsTest, ClosingTheWindowRemovesItsControlsOnly) {
  AddButton(tk, 1, 1, "Low", 1, 1, 0, 0, kPushButton);
  ASSERT_TRUE(OpenWindow(tk, 2, 5, 10, 5, 40, 0, 7, 0, 7, 15, kNo, kNo, kNo, kYes, 1, ""));
  AddButton(tk, 2, 1, "High", 1, 1, 0, 0, kPushButton);
  AddEditField(tk, 3, "high", 2, 1, 0, 0, 10, 10);
  CloseWindow(tk, 2);
  EXPECT_TRUE(tk.controls.button[1].used);
  EXPECT_FALSE(tk.controls.button[2].used);
  EXPECT_EQ(ReadEditField(tk, 3), "");
}

TEST_F(ControlsTest, ReAddingAHandleReplacesTheControl) {
  AddButton(tk, 1, 1, "One", 1, 1, 0, 0, kPushButton);
  AddButton(tk, 1, 2, "Two", 3, 1, 0, 0, kCheckBox);
  EXPECT_EQ(tk.controls.button[1].caption, "Two");
  EXPECT_EQ(tk.controls.button[1].kind, kCheckBox);
}

TEST(FocusAttributeTest, AlwaysDiffersFromTheText) {
  struct Case {
    int fore, back, highlight;
    std::uint8_t expected;
  };
  for (const Case& c : {Case{0, 7, 15, 0x07}, Case{15, 1, 11, 0x31}, Case{14, 4, 15, 0x74},
                        Case{7, 4, 15, 0x74}, Case{7, 7, 7, 0x07}}) {
    EXPECT_EQ(FocusAttribute(c.fore, c.back, c.highlight), c.expected)
        << c.fore << "/" << c.back << "/" << c.highlight;
  }
}

TEST(ButtonRowTest, SpreadsButtonsEvenlyOrRefuses) {
  EXPECT_EQ(ButtonRowColumns({7, 6, 6}, 51), (std::vector<int>{9, 24, 38}));
  EXPECT_EQ(ButtonRowColumns({6}, 10), (std::vector<int>{3}));
  EXPECT_EQ(ButtonRowColumns({6, 10}, 17), (std::vector<int>{1, 8}));
  EXPECT_TRUE(ButtonRowColumns({6, 10}, 16).empty());
  EXPECT_TRUE(ButtonRowColumns({}, 16).empty());
}

}  // namespace
}  // namespace lk::platform
