/*
 * Drives a one-line text field key by key and checks the text, caret, scroll and selection it is
 * left with. The two tables work the same way: build an EditLine, place its caret, feed in the
 * keys, then compare. The result of ApplyEditKey matters as much as the text, since false leaves
 * the key to the surrounding dialog. The second value given to EditLine is the longest text it
 * accepts, while the last argument of SetCaret, ApplyEditKey and VisibleText is the field's width
 * in cells.
 */
#include "platform/toolkit/edit_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/keys.h"

namespace lk::platform {
namespace {

std::string Ext(int scan) { return keys::Extended(scan); }

// A table row holds the starting text, caret and typing mode, the keys in order, and the expected
// result. Carets count from 0, so 3 in "abc" stands just past the last letter.
struct EditCase {
  std::string start;
  int caret;
  bool insert;
  std::vector<std::string> keys;
  std::string text;
  int caret_after;
};

TEST(EditLineTest, EditingKeys) {
  const std::string bs(1, keys::kBackspace);
  const EditCase cases[] = {
      {"", 0, true, {"a", "b", "c"}, "abc", 3},
      {"abc", 1, true, {"X"}, "aXbc", 2},
      {"abc", 1, false, {"X"}, "aXc", 2},
      {"abc", 3, false, {"X"}, "abcX", 4},  // overwrite at the end appends
      {"abc", 1, true, {Ext(keys::kIns), "X"}, "aXc", 2},
      {"abc", 2, true, {bs}, "ac", 1},
      {"abc", 0, true, {bs}, "abc", 0},
      {"abc", 1, true, {Ext(keys::kDel)}, "ac", 1},
      {"abc", 3, true, {Ext(keys::kDel)}, "abc", 3},
      {"abc", 0, true, {Ext(keys::kEnd)}, "abc", 3},
      {"abc", 3, true, {Ext(keys::kHome)}, "abc", 0},
      {"abc", 0, true, {Ext(keys::kLeft)}, "abc", 0},
      {"abc", 3, true, {Ext(keys::kRight)}, "abc", 3},
      {"abc", 1, true, {Ext(keys::kRight), Ext(keys::kLeft), Ext(keys::kLeft)}, "abc", 0},
      {"ab", 2, true, {" ", "c"}, "ab c", 4},
      {"ab", 2, true, {"\x82"}, "ab\x82", 3},  // CP437 letters type too
  };
  for (const EditCase& c : cases) {
    EditLine line{c.start, 10};
    line.insert = c.insert;
    SetCaret(line, c.caret, 5);
    // A key that can change nothing, such as Backspace at 0 or Right at the end, must still be
    // taken, or it would fall through to the dialog.
    for (const std::string& k : c.keys) EXPECT_TRUE(ApplyEditKey(line, k, 5)) << c.start;
    EXPECT_EQ(line.text, c.text) << c.start << " caret " << c.caret;
    EXPECT_EQ(line.caret, c.caret_after) << c.start << " caret " << c.caret;
  }
}

// A field's given text stands selected: typing replaces it, Backspace and Del
// remove it whole, a key that moves the caret keeps it for editing.
TEST(EditLineTest, AProposalStandsSelectedUntilTheCaretMoves) {
  const std::string bs(1, keys::kBackspace);
  const std::string del = Ext(keys::kDel);
  const EditCase cases[] = {
      {"*.*", 0, true, {"C", ":", "\\", "*"}, "C:\\*", 4},
      {"0", 0, true, {"5"}, "5", 1},
      {"0", 0, false, {"5", "0"}, "50", 2},  // overwrite mode replaces it too
      {"24", 0, true, {bs, "7"}, "7", 1},
      {"24", 0, true, {del, "7"}, "7", 1},
      {"C:\\PCB1", 0, true, {Ext(keys::kEnd), "2"}, "C:\\PCB12", 8},
      {"C:\\PCB1", 0, true, {Ext(keys::kRight), "X"}, "CX:\\PCB1", 2},
      {"C:\\PCB1", 0, true, {Ext(keys::kHome), del}, ":\\PCB1", 0},
      {"abc", 0, true, {Ext(keys::kIns), "X"}, "Xbc", 1},
      {"abc", 0, true, {"x", "y"}, "xy", 2},  // only the first key replaces
  };
  for (const EditCase& c : cases) {
    EditLine line{c.start, 10};
    line.insert = c.insert;
    line.proposal = true;
    // The flag is already set here, so the table also relies on SetCaret leaving the selection
    // alone. Were it cleared, "5" typed at the front of "0" would give "50" instead of "5".
    SetCaret(line, c.caret, 5);
    for (const std::string& k : c.keys) EXPECT_TRUE(ApplyEditKey(line, k, 5)) << c.start;
    EXPECT_EQ(line.text, c.text) << c.start;
    EXPECT_EQ(line.caret, c.caret_after) << c.start;
    // Home ends the selection even with the caret already at 0. Ins ends it too, which is why the
    // X after it overwrites only the "a" of "abc".
    EXPECT_FALSE(line.proposal) << c.start;
  }
}

TEST(EditLineTest, KeysTheDialogTakesLeaveTheProposalSelected) {
  EditLine line{"abc", 10};
  line.proposal = true;
  for (const std::string& k : {std::string(1, keys::kTab), Ext(keys::kUp), keys::FunctionKey(1)}) {
    EXPECT_FALSE(ApplyEditKey(line, k, 5));
  }
  EXPECT_TRUE(line.proposal);
  // The refused keys must not have used up the selection: Z replaces all of "abc" instead of going
  // in front of it.
  ApplyEditKey(line, "Z", 5);
  EXPECT_EQ(line.text, "Z");
}

TEST(EditLineTest, NonEditingKeysAreLeftToTheDialog) {
  EditLine line{"abc", 10};
  for (const std::string& k :
       {std::string(1, keys::kEnter), std::string(1, keys::kTab), std::string(1, keys::kEsc),
        Ext(keys::kUp), Ext(keys::kDown), Ext(keys::kPgUp), Ext(keys::kShiftTab),
        keys::FunctionKey(1), std::string("\x7f"), std::string("\x01"), std::string()}) {
    EXPECT_FALSE(ApplyEditKey(line, k, 5));
  }
  EXPECT_EQ(line.text, "abc");
}

TEST(EditLineTest, MaximumLengthRefusesMoreText) {
  EditLine line{"abcd", 4};
  SetCaret(line, 2, 10);
  // Inserting would make five characters where four are allowed, so both text and caret stay put.
  ApplyEditKey(line, "X", 10);
  EXPECT_EQ(line.text, "abcd");
  EXPECT_EQ(line.caret, 2);
  line.insert = false;
  ApplyEditKey(line, "X", 10);  // overwriting still works when full
  EXPECT_EQ(line.text, "abXd");
}

TEST(EditLineTest, ScrollKeepsTheCaretVisible) {
  EditLine line{"", 20};
  for (char c : std::string("abcdefgh")) ApplyEditKey(line, std::string(1, c), 5);
  // Caret after "h" at index 8: the last five cells show "efgh" and the caret.
  EXPECT_EQ(line.scroll, 4);
  EXPECT_EQ(VisibleText(line, 5), "efgh ");
  ApplyEditKey(line, keys::Extended(keys::kHome), 5);
  EXPECT_EQ(line.scroll, 0);
  EXPECT_EQ(VisibleText(line, 5), "abcde");
  ApplyEditKey(line, keys::Extended(keys::kEnd), 5);
  EXPECT_EQ(VisibleText(line, 5), "efgh ");
  // Five steps take the caret from 8 to 3, one cell left of the window that began at 4. The window
  // follows by that one cell and does not jump back to 0.
  for (int i = 0; i < 5; ++i) ApplyEditKey(line, keys::Extended(keys::kLeft), 5);
  EXPECT_EQ(line.caret, 3);
  EXPECT_EQ(line.scroll, 3);
  EXPECT_EQ(VisibleText(line, 5), "defgh");
}

TEST(EditLineTest, DeletingNearTheEndScrollsBack) {
  EditLine line{"abcdefgh", 20};
  SetCaret(line, 8, 5);
  // The two characters left fit in five cells, so the scroll must return to 0; a stale scroll
  // would hide them and show only blanks.
  for (int i = 0; i < 6; ++i) ApplyEditKey(line, std::string(1, keys::kBackspace), 5);
  EXPECT_EQ(line.text, "ab");
  EXPECT_EQ(line.scroll, 0);
  EXPECT_EQ(VisibleText(line, 5), "ab   ");
}

}  // namespace
}  // namespace lk::platform
