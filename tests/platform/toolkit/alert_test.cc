/*
 * Runs alerts, and at the end a window dialog and a list box, against a scripted host, and checks
 * the number returned and what the screen held. ShowAlert returns only when it is answered or
 * refused, so keys and clicks are queued before the call. What it draws is gone again on return,
 * so a tick handler copies rows while the alert is up, and the key is delayed by 0.2 seconds to
 * let ticks come first. A result is the caption's place from 1 to 3, or 0 when no button was
 * taken.
 */
#include "platform/toolkit/alert.h"

#include <gtest/gtest.h>

#include "platform/machine/cp437.h"
#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

struct AlertTest : ToolkitTest {
  // Gives the screen some content to lose, so that comparing the cells before and after can show a
  // failed restore.
  void SetUp() override { PaintBackdrop(); }

  // A Yes / No / Cancel question at inner rows 10..12, columns 20..60.
  int Ask(std::string_view b3 = "Cancel") {
    // The inside is 41 columns by 3 rows: the text starts on row 10 and the buttons stand on the
    // last row, 12. Another third caption also moves the other buttons, as they are spread over
    // the width.
    return ShowAlert(tk, {.mode = 4,
                          .text = "Really?",
                          .inner = {10, 20, 12, 60},
                          .buttons = {"Yes", "No", b3},
                          .colors = {kBlack, kWhite},
                          .highlight = kBrightWhite});
  }
};

TEST_F(AlertTest, LooksAndRestoresTheScreen) {
  const CellArray before = screen().Cells();
  std::string row10, row12;
  // Stays set for both alerts and overwrites the strings at each tick, so the rows compared at the
  // end come from the second one.
  machine.SetTickHandler([&] {
    row10 = screen().Text(10, 20, 41);
    row12 = screen().Text(12, 20, 41);
  });
  // Enter with the focus untouched takes the first button, hence the result 1.
  host.KeyAt(host.Elapsed() + 0.2, "\r");
  EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                           .text = "Edit or View File:|C:\\PCB\\X.TXT",
                           .inner = {10, 10, 13, 70},
                           .buttons = {"Edit", "View", "Delete"},
                           .colors = {kBlack, kWhite},
                           .highlight = kBrightWhite}),
            1);
  EXPECT_EQ(screen().Cells(), before);

  host.KeyAt(host.Elapsed() + 0.2, "\x1b");
  Ask();
  // The text has 7 characters, and (41 - 7) / 2 leaves 17 blanks on each side.
  EXPECT_EQ(row10, std::string(17, ' ') + "Really?" + std::string(17, ' '));
  // The buttons are 7, 6 and 10 cells wide, 23 in all. The other 18 cells are shared out as 5, 4,
  // 4 and 5, which puts the buttons at screen columns 25, 36 and 46.
  EXPECT_EQ(row12, "     < Yes >    < No >    < Cancel >     ");
}

TEST_F(AlertTest, LinesSplitAtBarsAndCentre) {
  std::string rows[3];
  machine.SetTickHandler([&] {
    for (int i = 0; i < 3; ++i) rows[i] = Trimmed(10 + i, 10, 61);
  });
  host.KeyAt(host.Elapsed() + 0.2, "\r");
  ShowAlert(tk, {.mode = 4,
                 .text = "Delete File?|C:\\A.TXT",
                 .inner = {10, 10, 13, 70},
                 .buttons = {"Yes", "No", ""},
                 .colors = {kYellow, kRed},
                 .highlight = kBrightWhite});
  // The inside is 61 columns wide: (61 - 12) / 2 = 24.5 is rounded down to 24, and the 8
  // characters of the next line give 26 in the same way.
  EXPECT_EQ(rows[0], std::string(24, ' ') + "Delete File?");
  EXPECT_EQ(rows[1], std::string(26, ' ') + "C:\\A.TXT");
  // The buttons are on row 13, so the row between them and the text stays blank.
  EXPECT_EQ(rows[2], "");
}

TEST_F(AlertTest, FocusKeys) {
  // Tab, Up and Right go to the next button; Shift-Tab, Down and Left go to the one before. Up
  // therefore moves forward, against what one might expect.
  const std::string tab = "\t", up = keys::Extended(keys::kUp), down = keys::Extended(keys::kDown),
                    back = keys::Extended(keys::kShiftTab), left = keys::Extended(keys::kLeft),
                    right = keys::Extended(keys::kRight);
  struct Case {
    std::vector<std::string> keys;
    int result;
  };
  const Case cases[] = {
      {{"\r"}, 1},
      {{" "}, 1},
      {{tab, "\r"}, 2},
      {{tab, tab, " "}, 3},
      {{tab, tab, tab, "\r"}, 1},  // round again
      {{up, "\r"}, 2},
      {{down, "\r"}, 3},  // back from the first wraps to the last
      {{back, back, "\r"}, 2},
      {{right, "\r"}, 2},
      {{left, "\r"}, 3},
      {{"x", keys::FunctionKey(1), "\r"}, 1},  // other keys do nothing
  };
  for (const Case& c : cases) {
    // The whole row of keys is queued before the alert opens. Each row ends in a key that closes
    // it, so none is left over for the next case.
    for (const std::string& k : c.keys) host.Key(k);
    EXPECT_EQ(Ask(), c.result) << c.keys.size() << " keys, first " << int(c.keys[0].back());
  }
}

// A letter answers at once, without Enter, and its case does not matter. It has to point to one
// caption only.
TEST_F(AlertTest, FirstLetterOfACaptionTakesItsButton) {
  struct Case {
    std::array<std::string_view, 3> captions;
    std::vector<std::string> keys;
    int result;
  };
  const Case cases[] = {
      {{"Yes", "No", "Cancel"}, {"y"}, 1},
      {{"Yes", "No", "Cancel"}, {"N"}, 2},
      {{"Yes", "No", "Cancel"}, {"c"}, 3},
      {{"Continue", "Quit", ""}, {"q"}, 2},
      {{"Continue", "Quit", ""}, {"C"}, 1},
      {{"Edit", "View", "Delete"}, {"d"}, 3},
      {{" OK ", "", ""}, {"o"}, 1},  // blanks before the letter are passed over
      {{"1st", "2nd", ""}, {"2"}, 2},
      // A letter two captions share takes neither; the focus stays.
      {{"Yes", "No", "Never"}, {"n", "\r"}, 1},
      {{"Yes", "No", "Cancel"}, {"z", "-", "\t", "\r"}, 2},
  };
  // In the last row z and - match nothing and leave the alert open; Tab then moves to the second
  // button and Enter takes it.
  for (const Case& c : cases) {
    for (const std::string& k : c.keys) host.Key(k);
    EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                             .text = "Really?",
                             .inner = {10, 20, 12, 60},
                             .buttons = c.captions,
                             .colors = {kBlack, kWhite},
                             .highlight = kBrightWhite}),
              c.result)
        << c.captions[0] << "/" << c.captions[1] << "/" << c.captions[2] << ", key " << c.keys[0];
  }
}

// Esc stands for the button captioned Cancel wherever that is, so a lone Cancel in first place
// gives 1 and not 0.
TEST_F(AlertTest, EscTakesCancelInAnyCaseElseGivesZero) {
  host.Key("\x1b");
  EXPECT_EQ(Ask("Cancel"), 3);
  host.Key("\x1b");
  EXPECT_EQ(Ask("cANCEL"), 3);
  host.Key("\x1b");
  EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                           .text = "q",
                           .inner = {10, 20, 12, 60},
                           .buttons = {"Cancel", "", ""},
                           .colors = {kBlack, kWhite},
                           .highlight = kBrightWhite}),
            1);
  host.Key("\x1b");
  // No caption says Cancel here, so Esc has no button to take.
  EXPECT_EQ(Ask(""), 0);
  host.Key("\x1b");
  EXPECT_EQ(Ask("Stop"), 0);
}

TEST_F(AlertTest, EmptyFirstCaptionGivesASingleOk) {
  std::string row;
  machine.SetTickHandler([&] { row = Trimmed(13, 10, 61); });
  // The second and third captions are dropped along with the first: Tab finds nowhere else to go,
  // and Enter still gives 1.
  host.KeyAt(host.Elapsed() + 0.2, "\t");
  host.KeyAt(host.Elapsed() + 0.3, "\r");
  EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                           .text = "File deleted:|X",
                           .inner = {10, 10, 13, 70},
                           .buttons = {"", "No", "Maybe"},
                           .colors = {kBlack, kWhite},
                           .highlight = kBrightWhite}),
            1);
  // (61 - 6) / 2 = 27.5, rounded down to 27.
  EXPECT_EQ(row, std::string(27, ' ') + "< OK >");
}

TEST_F(AlertTest, EmptyMiddleCaptionKeepsTheNumbering) {
  // One Tab passes over the empty place. The result is the caption's place in the list, not its
  // rank among the buttons shown, so a caller can blank a caption without renumbering its cases.
  host.Type("\t\r");
  EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                           .text = "q",
                           .inner = {10, 20, 12, 60},
                           .buttons = {"One", "", "Three"},
                           .colors = {kBlack, kWhite},
                           .highlight = kBrightWhite}),
            3);
}

TEST_F(AlertTest, MouseChoosesTheButtonUnderIt) {
  // Row 12, columns 20..60: "< Yes >" at 25, "< No >" at 36, "< Cancel >" at 46.
  host.Click(12, 39);
  // Column 39 lies within the No button, which covers 36 to 41.
  EXPECT_EQ(Ask(), 2);
  host.Click(5, 5);    // outside: ignored
  host.Click(11, 30);  // inside, not on a button
  host.Click(12, 50);
  // The two clicks off the buttons must not end the alert; the third, within Cancel's columns 46
  // to 55, does.
  EXPECT_EQ(Ask(), 3);
  host.Mouse(12, 25, true);  // pressed on Yes, released on No
  host.Mouse(12, 38, false);
  host.Key("\r");
  // Press and release have to fall on the same button to choose it. After the drag the alert is
  // still open with the focus on Yes, which Enter takes.
  EXPECT_EQ(Ask(), 1);
}

TEST_F(AlertTest, RefusesWithoutShowingWhenItCannotFit) {
  const CellArray before = screen().Cells();
  struct Case {
    int row1, col1, row2, col2;
  };
  // Each rectangle breaks one limit: it starts at row 2, starts at column 1, ends at row 25, ends
  // at column 80, is a single row high, or is 11 columns wide where the three buttons alone need
  // 23.
  for (const Case& c : {Case{2, 20, 4, 60}, Case{10, 1, 12, 60}, Case{22, 20, 25, 60},
                        Case{10, 20, 12, 80}, Case{10, 20, 10, 60}, Case{10, 20, 12, 30}}) {
    EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                             .text = "q",
                             .inner = {c.row1, c.col1, c.row2, c.col2},
                             .buttons = {"Yes", "No", "Cancel"},
                             .colors = {kBlack, kWhite},
                             .highlight = kBrightWhite}),
              0)
        << c.row1 << "," << c.col1 << " " << c.row2 << "," << c.col2;
  }
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(AlertTest, RefusesWhenNoHandleIsFree) {
  // An alert opens a window of its own, so with all ten handles taken it has none to use. The
  // windows may lie on top of each other, as only their handles count here.
  for (int h = 1; h <= 10; ++h) {
    ASSERT_TRUE(OpenWindow(tk, {.handle = h,
                                .inner = {5, 5, 6, 6},
                                .text = {kBlack, kWhite},
                                .frame = {kBlack, kWhite},
                                .highlight = kBrightWhite}));
  }
  const CellArray before = screen().Cells();
  // A refusal gives the same 0 as Esc without a Cancel button, so the result alone does not tell a
  // caller which it was.
  EXPECT_EQ(Ask(), 0);
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(AlertTest, UsesTheLowestFreeHandleAndLeavesOthersAlone) {
  ASSERT_TRUE(OpenWindow(tk, {.handle = 1,
                              .inner = {5, 5, 20, 70},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite}));
  // The alert has buttons of its own; the caption check below shows that they do not end up in the
  // caller's entry 1.
  AddButton(
      tk, {.handle = 1, .state = 1, .caption = "Mine", .area = {2, 2, 0, 0}, .kind = kPushButton});
  const CellArray before = screen().Cells();
  int seen = 0;
  // The handle has to be read while the alert is open, because afterwards window 1 is the current
  // one again.
  machine.SetTickHandler([&] { seen = CurrentWindow(tk); });
  host.KeyAt(host.Elapsed() + 0.2, "\r");
  Ask();
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(CurrentWindow(tk), 1);
  EXPECT_EQ(tk.controls.button[1].caption, "Mine");
  EXPECT_EQ(screen().Cells(), before);
}

TEST_F(AlertTest, LinesBeyondTheRoomAboveTheButtonsAreLeftOut) {
  std::string row12;
  // With the buttons on row 12, the last of three, the third line of text would fall on top of
  // them. The row must hold the button alone, after (41 - 6) / 2 = 17 blanks.
  machine.SetTickHandler([&] { row12 = Trimmed(12, 20, 41); });
  host.KeyAt(host.Elapsed() + 0.2, "\r");
  ShowAlert(tk, {.mode = 1,
                 .text = "one|two|three|four",
                 .inner = {10, 20, 12, 60},
                 .buttons = {"OK", "", ""},
                 .colors = {kBlack, kWhite},
                 .highlight = kBrightWhite});
  EXPECT_EQ(row12, std::string(17, ' ') + "< OK >");
}

}  // namespace
}  // namespace lk::platform

namespace lk::platform::testing {
namespace {

// Without a terminal nobody can answer: each dialog ends at once as Esc would
// end it, and an alert's message goes out as plain lines.
struct NoTerminalDialogTest : ToolkitTest {
  // Set in the constructor, which runs before SetUp, so it holds for the whole test.
  NoTerminalDialogTest() { host.SetInteractive(false); }
};

TEST_F(NoTerminalDialogTest, AlertPrintsItsLinesAndAnswersAsEsc) {
  // The lines are printed from the cursor on, so this decides the rows read below.
  screen().Locate(3, 1);
  EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                           .text = "  First line|Second",
                           .inner = {10, 15, 12, 62},
                           .buttons = {"OK", "Cancel", ""},
                           .colors = {kWhite, kRed},
                           .highlight = kBrightWhite}),
            2);
  // The two blanks that lead the text are gone, and the inner rectangle has no say in where the
  // line goes.
  EXPECT_EQ(Trimmed(3), "First line");
  EXPECT_EQ(Trimmed(4), "Second");
  // With no Cancel among the captions the answer is 0, where the call above gave Cancel's place.
  EXPECT_EQ(ShowAlert(tk, {.mode = 4,
                           .text = "Question",
                           .inner = {10, 15, 12, 62},
                           .buttons = {"Yes", "No", ""},
                           .colors = {kWhite, kRed},
                           .highlight = kBrightWhite}),
            0);
  EXPECT_EQ(NextFreeWindow(tk), 1);  // nothing left open
}

TEST_F(NoTerminalDialogTest, DialogAndListBoxEndAsCancelled) {
  OpenWindow(tk, {.handle = 2,
                  .inner = {5, 10, 8, 40},
                  .text = {kBlack, kWhite},
                  .frame = {kBlack, kWhite},
                  .highlight = kBrightWhite});
  AddButton(tk, {.handle = 2, .state = 2, .caption = "OK", .area = {3, 2, 3, 10}, .kind = 1});
  // No key is queued in this test, so this call and the list box must both come back by
  // themselves.
  RunWindowDialog(tk, 1, 0);
  EXPECT_EQ(QueryDialog(tk, 0), kEventEsc);
  EXPECT_EQ(ShowListBox(tk, {.items = {"A", "B"},
                             .count = 2,
                             .width = 20,
                             .title = "Files",
                             .colors = {kBlack, kWhite},
                             .highlight = kBrightWhite}),
            0);
}

}  // namespace
}  // namespace lk::platform::testing
