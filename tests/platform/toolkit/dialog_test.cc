/*
 * Feeds scripted keys and mouse input to RunWindowDialog and checks which event ended the wait. A
 * case queues its input first, since the call goes on waiting until something counts as an event,
 * then passes the focused button and field, with 0 for none. The outcome stays in the toolkit
 * state, where QueryDialog reads it, and the controls keep their text and marks from one run to
 * the next. Focus is the caller's to keep: the dialog reports a Tab or a click, and the next call
 * says where the focus goes.
 */
#include "platform/toolkit/dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/headless_host.h"
#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

// An entry window: inside rows 8..15, columns 10..70, closable and modal, an
// edit field 1 at 4,5 and push buttons OK (1) and Quit (2) on row 8.
struct DialogTest : ToolkitTest {
  // The window is opened before its controls because AddEditField and AddButton name no window:
  // they belong to the one that is current when they are added.
  void SetUp() override {
    ASSERT_TRUE(OpenWindow(tk, {.handle = 6,
                                .inner = {8, 10, 15, 70},
                                .text = {kBlack, kWhite},
                                .frame = {kBlack, kWhite},
                                .highlight = kBrightWhite,
                                .closable = kYes,
                                .border = kDoubleLine}));
    AddEditField(
        tk,
        {.handle = 1, .text = "*.*", .row = 4, .col = 5, .visible_length = 53, .max_length = 52});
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
  }
  // Screen cell of an inner cell of window 6.
  static int Row(int inner) { return 7 + inner; }
  // Inner cells count from 1, so inner 1,1 is screen 8,10 and the edit field at 4,5 starts at
  // screen 11,14.
  static int Col(int inner) { return 9 + inner; }
  // Gathers the last event as kind, button, field and window handle, in that order.
  std::tuple<int, int, int, int> Event() {
    return {QueryDialog(tk, 0), QueryDialog(tk, 1), QueryDialog(tk, 2), QueryDialog(tk, 3)};
  }
};

TEST_F(DialogTest, KeysOutsideAFieldAreEvents) {
  struct Case {
    std::string key;
    int kind;
  };
  const Case cases[] = {
      {"\r", kEventEnter},
      {"\t", kEventTab},
      {keys::Extended(keys::kShiftTab), kEventShiftTab},
      {"\x1b", kEventEsc},
      {keys::Extended(keys::kUp), kEventUp},
      {keys::Extended(keys::kDown), kEventDown},
      {keys::Extended(keys::kLeft), kEventLeft},
      {keys::Extended(keys::kRight), kEventRight},
      {" ", kEventSpace},
      {keys::Extended(keys::kHome), kEventHome},
      {keys::Extended(keys::kEnd), kEventEnd},
      {keys::Extended(keys::kPgUp), kEventPgUp},
      {keys::Extended(keys::kPgDn), kEventPgDn},
  };
  for (const Case& c : cases) {
    host.Type("xy");  // not events: ignored
    host.Key(keys::FunctionKey(4));
    host.Key(c.key);
    RunWindowDialog(tk, 2, 0);
    // The last byte identifies the failing key: an extended key is a zero byte and a scan code, so
    // its first byte would print as 0 for all of them.
    EXPECT_EQ(Event(), std::make_tuple(c.kind, 2, 0, 6)) << static_cast<int>(c.key.back());
  }
  // The ignored keys were read and dropped, not left over for a later run.
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(QueryDialog(tk, 4), 0);
  EXPECT_EQ(QueryDialog(tk, -1), 0);
}

// End keeps the proposed "*.*", so three backspaces are needed to empty the field. Home and two
// Rights put the caret on the backslash of the typed path, and Ins turns from inserting to
// overwriting before the "/". The final Left shows that Enter takes the whole text wherever the
// caret stands.
TEST_F(DialogTest, TheFocusedFieldTakesTheEditingKeys) {
  host.Key(keys::Extended(keys::kEnd));
  for (int i = 0; i < 3; ++i) host.Key("\b");
  host.Type("C:\\PCB *.TXT");
  host.Key(keys::Extended(keys::kHome));
  host.Key(keys::Extended(keys::kRight));
  host.Key(keys::Extended(keys::kRight));
  host.Key(keys::Extended(keys::kDel));
  host.Key(keys::Extended(keys::kIns));
  host.Key("/");
  host.Key(keys::Extended(keys::kLeft));
  host.Key("\r");
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(Event(), std::make_tuple(kEventEnter, 0, 1, 6));
  // Del took the backslash, then "/" overwrote the P.
  EXPECT_EQ(ReadEditField(tk, 1), "C:/CB *.TXT");
  // Twelve cells are read for eleven characters: the blank at the end shows that the cell freed by
  // Del was cleared on the screen too.
  EXPECT_EQ(screen().Text(Row(4), Col(5), 12), "C:/CB *.TXT ");
}

TEST_F(DialogTest, UpAndDownStayEventsInAField) {
  Press(keys::kUp);
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(QueryDialog(tk, 0), kEventUp);
  Press(keys::kPgDn);
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(QueryDialog(tk, 0), kEventPgDn);
}

TEST_F(DialogTest, FieldFocusShowsTheCaretAndPutsTheCursorBack) {
  screen().Locate(25, 7);
  bool caret_shown = false;
  machine.SetTickHandler([&] {
    caret_shown = screen().CursorVisible() && screen().CursorRow() == Row(4) &&
                  screen().CursorCol() == Col(5);
  });
  // Esc comes half a second late so that ticks fall during the wait and the handler can sample the
  // caret; once the run is over the cursor is hidden and back at 25,7.
  host.KeyAt(0.5, "\x1b");
  RunWindowDialog(tk, 0, 1);
  EXPECT_TRUE(caret_shown);
  EXPECT_FALSE(screen().CursorVisible());
  EXPECT_EQ(screen().CursorRow(), 25);
  EXPECT_EQ(screen().CursorCol(), 7);
}

// Unfocused buttons are black on white, 0x70, and the focused one is 0x07. The second run moves
// the focus to OK, which shows that Quit is also painted back.
TEST_F(DialogTest, FocusedButtonShowsReversed) {
  host.Key("\x1b");
  RunWindowDialog(tk, 2, 0);
  EXPECT_EQ(screen().AttrAt(Row(8), Col(38)), 0x07);
  EXPECT_EQ(screen().AttrAt(Row(8), Col(16)), 0x70);
  host.Key("\x1b");
  RunWindowDialog(tk, 1, 0);
  EXPECT_EQ(screen().AttrAt(Row(8), Col(38)), 0x70);
  EXPECT_EQ(screen().AttrAt(Row(8), Col(16)), 0x07);
}

TEST_F(DialogTest, ClickOnAButtonChoosesIt) {
  host.Click(Row(8), Col(39));
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(Event(), std::make_tuple(kEventButton, 2, 1, 6));
}

// The press lands on OK, the release at column 30 between the two buttons. That makes no event, so
// Esc is needed to end the run.
TEST_F(DialogTest, ReleaseAwayFromTheButtonChoosesNothing) {
  host.Mouse(Row(8), Col(16), true);
  host.Mouse(Row(8), Col(30), false);
  host.Key("\x1b");
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(QueryDialog(tk, 0), kEventEsc);
}

// The caret counts from 0: a click on column 7 of a field that starts at column 5 gives 2. The
// event still names button 1, which had the focus when the run began.
TEST_F(DialogTest, ClickOnTheFieldFocusesItAtTheClickedCharacter) {
  host.Click(Row(4), Col(7));
  RunWindowDialog(tk, 1, 0);
  EXPECT_EQ(Event(), std::make_tuple(kEventEditField, 1, 1, 6));
  EXPECT_EQ(tk.controls.field[1].line.caret, 2);
  host.Click(Row(4), Col(40));  // past the text: the caret goes to its end
  RunWindowDialog(tk, 1, 0);
  EXPECT_EQ(tk.controls.field[1].line.caret, 3);
}

TEST_F(DialogTest, TypingReplacesTheGivenTextAndAClickKeepsIt) {
  host.Type("A:");
  host.Key("\r");
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(ReadEditField(tk, 1), "A:");
  // Adding handle 1 again replaces the field, so its text is once more a fresh proposal that
  // typing would overwrite.
  AddEditField(
      tk, {.handle = 1, .text = "*.*", .row = 4, .col = 5, .visible_length = 53, .max_length = 52});
  host.Click(Row(4), Col(40));  // the caret goes to the end of "*.*"
  // This run only takes the click and ends. The next one passes field 1, and the caret the click
  // set is still there, so the X is appended.
  RunWindowDialog(tk, 0, 0);
  host.Type("X");
  host.Key("\r");
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(ReadEditField(tk, 1), "*.*X");
}

// The selected proposal shows so until the first key replaces it or a key or
// click that moves the caret keeps it for editing; then the field is plain.
TEST_F(DialogTest, AProposalShowsSelectedUntilTheFirstKeyOrCaretMove) {
  const std::uint8_t plain = MakeAttributeByte(kBlack, kWhite);
  const std::uint8_t selected = MakeAttributeByte(kWhite, kBlack);
  std::vector<std::uint8_t> seen;  // the field's first cell, between keys
  machine.SetTickHandler([&] { seen.push_back(screen().AttrAt(Row(4), Col(5))); });
  struct Case {
    std::string key;
    std::string text;  // the field afterwards
  };
  const Case cases[] = {
      {keys::Extended(keys::kRight), "*.*"},
      {keys::Extended(keys::kHome), "*.*"},
      {"A", "A"},
      {std::string(1, keys::kBackspace), ""},
  };
  for (const Case& c : cases) {
    AddEditField(
        tk,
        {.handle = 1, .text = "*.*", .row = 4, .col = 5, .visible_length = 53, .max_length = 52});
    // Samples of the previous case must go, or front() would show its colours and not those of the
    // new proposal.
    seen.clear();
    // The gaps let ticks fall before the tested key and again between it and Enter, so front() is
    // the look before the key and back() the look after it.
    host.KeyAt(host.Elapsed() + 0.2, c.key);
    host.KeyAt(host.Elapsed() + 0.4, "\r");
    RunWindowDialog(tk, 0, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), selected) << "before " << c.text;
    EXPECT_EQ(seen.back(), plain) << "after the key that left " << c.text;
    EXPECT_EQ(ReadEditField(tk, 1), c.text);
  }
  // A click puts the caret in the proposal: it is kept, and shown plain.
  AddEditField(
      tk, {.handle = 1, .text = "*.*", .row = 4, .col = 5, .visible_length = 53, .max_length = 52});
  host.Click(Row(4), Col(6));
  RunWindowDialog(tk, 0, 0);
  // Only the second run counts here: its first sample is already plain because the click in the
  // run before ended the selection.
  seen.clear();
  host.KeyAt(host.Elapsed() + 0.2, "\r");
  RunWindowDialog(tk, 0, 1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), plain);
  EXPECT_EQ(ReadEditField(tk, 1), "*.*");
}

// The close box sits on the frame, in row 7 just above the first inner row.
TEST_F(DialogTest, CloseBoxClick) {
  host.Click(7, 12);
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(Event(), std::make_tuple(kEventCloseBox, 0, 1, 6));
}

// Window 3 is opened last and is the current one, yet the event carries handle 6: for a click on
// another window the fourth value is the window that was hit.
TEST_F(DialogTest, ModalWindowIgnoresClicksOutsideAndOthersReportThem) {
  ASSERT_TRUE(OpenWindow(tk, {.handle = 2,
                              .inner = {18, 5, 20, 30},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite,
                              .modal = kNo}));
  ASSERT_TRUE(OpenWindow(tk, {.handle = 3,
                              .inner = {3, 40, 5, 60},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite,
                              .modal = kNo}));
  host.Click(12, 20);  // window 6, under window 3
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(Event(), std::make_tuple(kEventOtherWindow, 0, 0, 6));
  host.Click(23, 60);  // the desktop: not a window
  host.Key("\x1b");
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(QueryDialog(tk, 0), kEventEsc);

  CloseWindow(tk, 3);
  CloseWindow(tk, 2);
  // Opened without .modal = kNo, window 3 is modal, so the click on window 6 that was reported
  // above is now swallowed and Esc ends the run.
  ASSERT_TRUE(OpenWindow(tk, {.handle = 3,
                              .inner = {3, 40, 5, 60},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite}));
  host.Click(12, 20);
  host.Key("\x1b");
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(QueryDialog(tk, 0), kEventEsc);
}

// State 1 is clear and 2 is marked. A click flips the check box by itself, while marking option
// button 5 also takes the mark from 4.
TEST_F(DialogTest, CheckBoxesFlipAndOptionButtonsTakeTheMark) {
  AddButton(tk,
            {.handle = 3, .state = 1, .caption = "Sound", .area = {1, 2, 0, 0}, .kind = kCheckBox});
  AddButton(
      tk,
      {.handle = 4, .state = 2, .caption = "Fast", .area = {2, 2, 0, 0}, .kind = kOptionButton});
  AddButton(
      tk,
      {.handle = 5, .state = 1, .caption = "Slow", .area = {3, 2, 0, 0}, .kind = kOptionButton});
  host.Click(Row(1), Col(6));
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(Event(), std::make_tuple(kEventButton, 3, 0, 6));
  EXPECT_EQ(ButtonStateOf(tk, 3), 2);
  EXPECT_EQ(screen().Text(Row(1), Col(2), 3), "[X]");
  // Space on a focused check box flips it and still ends the run as kEventSpace, so the caller
  // must not flip it again.
  host.Key(" ");
  RunWindowDialog(tk, 3, 0);
  EXPECT_EQ(QueryDialog(tk, 0), kEventSpace);
  EXPECT_EQ(ButtonStateOf(tk, 3), 1);
  host.Click(Row(3), Col(3));
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(ButtonStateOf(tk, 5), 2);
  EXPECT_EQ(ButtonStateOf(tk, 4), 1);
}

// The bar covers rows 1 to 7 with an arrow at each end. Track row 2 stands for position 1, so a
// click on row 5 gives 4.
TEST_F(DialogTest, ScrollBarClicksMoveItsPosition) {
  AddButton(tk, {.handle = 9,
                 .state = 1,
                 .caption = "",
                 .area = {1, 60, 7, 0},
                 .kind = kVerticalScrollBar});  // track rows 2..6
  host.Click(Row(7), Col(60));
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(Event(), std::make_tuple(kEventButton, 9, 0, 6));
  EXPECT_EQ(ButtonStateOf(tk, 9), 2);
  host.Click(Row(5), Col(60));
  RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(ButtonStateOf(tk, 9), 4);
  for (int i = 0; i < 6; ++i) host.Click(Row(1), Col(60));
  // Each click ends one run, so six clicks take six runs: the position goes 4, 3, 2, 1 and then
  // stays at 1.
  for (int i = 0; i < 6; ++i) RunWindowDialog(tk, 0, 0);
  EXPECT_EQ(ButtonStateOf(tk, 9), 1);
}

// Button 1 and field 1 exist, but not in window 2, so both are reported as 0 and the typed letters
// do not reach the field.
TEST_F(DialogTest, FocusNotInTheWindowIsDropped) {
  ASSERT_TRUE(OpenWindow(tk, {.handle = 2,
                              .inner = {18, 5, 20, 30},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite}));
  host.Type("abc\r");
  RunWindowDialog(tk, 1, 1);  // both belong to window 6
  EXPECT_EQ(Event(), std::make_tuple(kEventEnter, 0, 0, 2));
  EXPECT_EQ(ReadEditField(tk, 1), "*.*");
}

// No input is queued, so the run has to return by itself when no window is open.
TEST_F(DialogTest, NoWindowNoEvent) {
  InitWindows(tk);
  RunWindowDialog(tk, 1, 1);
  EXPECT_EQ(Event(), std::make_tuple(0, 0, 0, 0));
}

TEST_F(DialogTest, MenuShortcutDuringTheWaitEndsItWhileMenusAreOn) {
  InitMenus(tk);
  SetMenuItem(tk, 1, 0, 1, "File", 1);
  SetMenuItem(tk, 1, 1, 1, "Find", 1);
  SetShortcutKey(tk, 1, 1, "f");
  LayoutMenuBar(tk);
  host.Key("f");
  RunWindowDialog(tk, 1, 0);
  EXPECT_EQ(QueryDialog(tk, 0), kEventMenu);
  EXPECT_EQ(MenuChoice(tk, 2), kYes);
  RunWindowDialog(tk, 1, 0);  // still waiting: ends at once
  EXPECT_EQ(QueryDialog(tk, 0), kEventMenu);
  // Query 0 takes the choice. Left waiting, it would end the next run too before a key was read.
  MenuChoice(tk, 0);

  host.Type("f\x1b");  // typed into the field (over its "*.*"), not a shortcut
  RunWindowDialog(tk, 0, 1);
  EXPECT_EQ(QueryDialog(tk, 0), kEventEsc);
  EXPECT_EQ(ReadEditField(tk, 1), "f");

  // With the menus off the shortcut is an ordinary letter, which is no event while a button has
  // the focus.
  MenusOff(tk);
  host.Type("f\x1b");
  RunWindowDialog(tk, 1, 0);
  EXPECT_EQ(QueryDialog(tk, 0), kEventEsc);
  EXPECT_EQ(MenuChoice(tk, 2), kNo);
}

// The loop a prompt runs over the dialog: focus field -> OK -> Quit -> field.
TEST_F(DialogTest, PromptLoopByKeysAndByMouse) {
  // Starts on the field and returns "quit", the field's text or "esc"; other events go round again
  // with the focus unchanged.
  auto run = [&] {
    int button = 0, field = 1;
    while (true) {
      RunWindowDialog(tk, button, field);
      switch (QueryDialog(tk, 0)) {
        case kEventButton:
        case kEventEnter:
          // Enter on the field reports button 0, so it accepts the text just as OK does; only
          // button 2 quits.
          return QueryDialog(tk, 1) == 2 ? std::string("quit") : ReadEditField(tk, 1);
        case kEventEditField:
          // A button and a field are not focused together, so the button is dropped when the click
          // hands the focus to the field.
          button = 0;
          field = QueryDialog(tk, 2);
          break;
        case kEventTab:
          field == 1    ? (field = 0, button = 1)
          : button == 1 ? (button = 2)
                        : (button = 0, field = 1);
          break;
        case kEventEsc:
        case kEventCloseBox:
          return std::string("esc");
        default:
          break;
      }
    }
  };
  host.Type("a");
  host.Type("\t\t\r");
  EXPECT_EQ(run(), "quit");
  host.Type("\t\r");
  EXPECT_EQ(run(), "a");  // the "a" took the place of "*.*"
  host.Click(Row(8), Col(17));
  EXPECT_EQ(run(), "a");
  // Tab moves to OK, then the click on the field's first cell puts the caret before the "a" left
  // from the earlier runs, so "b" is inserted there and gives "ba".
  host.Key("\t");
  host.Click(Row(4), Col(5));
  host.Type("b\r");
  EXPECT_EQ(run(), "ba");
  host.Click(7, 11);
  EXPECT_EQ(run(), "esc");
}

}  // namespace
}  // namespace lk::platform
