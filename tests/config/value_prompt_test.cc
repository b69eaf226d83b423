#include "config/value_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/status_line.h"
#include "config_session.h"
#include "platform/machine/cp437.h"

namespace lk::config {
namespace {

using platform::operator""_cp437;
using testing::ConfigSession;
using testing::kDown;
using testing::kEnd;
using testing::kEnter;
using testing::kEsc;
using testing::kHome;
using testing::kLeft;
using testing::kRight;
using testing::kShiftTab;
using testing::kTab;
using testing::kUp;
using testing::TestLine;
using testing::ValidRecord;

using platform::MakeAttributeByte;
constexpr std::uint8_t kFieldRed = MakeAttributeByte(platform::kBrightWhite, platform::kRed);
constexpr std::uint8_t kFieldSelected = MakeAttributeByte(platform::kRed, platform::kWhite);
constexpr std::uint8_t kWindowBlack = MakeAttributeByte(platform::kBlack, platform::kWhite);
constexpr std::uint8_t kHintBlue = MakeAttributeByte(platform::kBlue, platform::kWhite);
constexpr std::uint8_t kFrameRed = MakeAttributeByte(platform::kRed, platform::kWhite);
constexpr std::uint8_t kStatusBlue = MakeAttributeByte(platform::kBrightWhite, platform::kBlue);

// Inclusive screen corners of a window's inside, counted from 1; the frame lies one cell further
// out on each side.
struct Rect {
  int row1, col1, row2, col2;
};
// 6 inner rows of 51 columns.
constexpr Rect kSmall = {8, 15, 13, 65};
// 7 inner rows of 61 columns; the extra row moves the divider and the button down by one.
constexpr Rect kLarge = {8, 10, 14, 70};

// A text expected at an inner row and column of the prompt window.
struct Placed {
  // Counted from 1 inside the frame, so row 1, column 1 is the cell at row1, col1 of the window's
  // Rect.
  int row, col;
  std::string text;
  std::uint8_t attr = kWindowBlack;
};

struct PlaceCase {
  int kind;
  Rect inside;
  std::string status;  // "" : the status line stays as the caller left it
  std::vector<Placed> texts;
  // Position in the same inner coordinates as Placed, and the number of columns the field takes up
  // on the screen.
  int field_row, field_col, visible;
  std::uint8_t field_attr;
  std::string field_text;  // what the field shows at first
  bool boxed;
};

// Lets the test framework name the kind in a failure; it has to stand in the namespace of
// PlaceCase to be found.
std::ostream& operator<<(std::ostream& os, const PlaceCase& c) { return os << "kind " << c.kind; }

class PromptPlacesTest : public ::testing::TestWithParam<PlaceCase> {};

// Every prompt kind: its window, status line, texts, entry field and button
// stand where they belong, in their colours.
TEST_P(PromptPlacesTest, WindowTextsFieldAndButtonStandInTheirPlaces) {
  const PlaceCase& c = GetParam();
  ConfigSession s;
  OptionsRecord r = DecodeOptions(ValidRecord());
  StoreText(r.EditorProgram, "  edit  ");
  StoreText(r.ViewerProgram, "");
  s.WriteRecord(r);
  core::ShowStatus(s.p, "what the caller showed");
  s.Watch({"< OK >"});
  s.Answer(kEsc);
  ValuePrompt(s.p, "PROPOSAL", c.kind);
  const platform::Screen& seen = s.Seen("< OK >");
  const Rect& w = c.inside;
  auto at = [&](int row, int col, int length) {
    return seen.Text(w.row1 - 1 + row, w.col1 - 1 + col, length);
  };
  auto attr = [&](int row, int col) { return seen.AttrAt(w.row1 - 1 + row, w.col1 - 1 + col); };

  EXPECT_EQ(seen.Text(w.row1 - 1, w.col1 - 1, 1), "┌"_cp437);
  EXPECT_EQ(seen.Text(w.row2 + 1, w.col2 + 1, 1), "┘"_cp437);
  EXPECT_EQ(seen.AttrAt(w.row1 - 1, w.col1 - 1), kFrameRed);
  EXPECT_EQ(seen.Text(w.row1 - 1, w.col1 + 1, 3), "[■]"_cp437) << "closable";
  const std::string status = c.status.empty() ? "what the caller showed" : c.status;
  EXPECT_EQ(seen.RowText(25), testing::StatusRow(status));
  EXPECT_EQ(seen.AttrAt(25, 1), kStatusBlue);
  if (c.kind == kBltPathPrompt) {
    // Centred on inner row 1 of 61 columns, the odd blank on either side.
    const std::string row = at(1, 1, 61);
    const std::size_t left = row.find("Path to all BLTs");
    EXPECT_TRUE(left == 22 || left == 23) << row;
  }
  for (const Placed& t : c.texts) {
    EXPECT_EQ(at(t.row, t.col, static_cast<int>(t.text.size())), t.text) << t.text;
    EXPECT_EQ(attr(t.row, t.col), t.attr) << t.text;
  }
  std::string shown = c.field_text;
  shown.resize(static_cast<std::size_t>(c.visible), ' ');
  EXPECT_EQ(at(c.field_row, c.field_col, c.visible), shown);
  // The text it opens with stands selected, in a list's selection colours;
  // the rest of the field shows in its own.
  const std::uint8_t selected = c.field_attr == kFieldRed
                                    ? kFieldSelected
                                    : MakeAttributeByte(platform::kWhite, platform::kBlack);
  EXPECT_EQ(attr(c.field_row, c.field_col), selected);
  EXPECT_EQ(attr(c.field_row, c.field_col + static_cast<int>(c.field_text.size()) - 1), selected);
  EXPECT_EQ(attr(c.field_row, c.field_col + static_cast<int>(c.field_text.size())), c.field_attr);
  EXPECT_EQ(attr(c.field_row, c.field_col + c.visible - 1), c.field_attr);
  if (c.field_attr == kFieldRed) {
    EXPECT_EQ(attr(c.field_row, c.field_col + c.visible), kWindowBlack) << "no wider than shown";
  }
  if (c.boxed) {
    EXPECT_EQ(at(1, 32, 15), "┌─────────────┐"_cp437);
    EXPECT_EQ(at(3, 32, 15), "└─────────────┘"_cp437);
  }
  const bool large = w.row2 == kLarge.row2;
  const int divider = large ? 6 : 5;
  EXPECT_EQ(seen.Text(w.row1 - 1 + divider, w.col1 - 1, 1), "├"_cp437);
  EXPECT_EQ(at(large ? 7 : 6, large ? 27 : 22, 6), "< OK >");
  // Closing the window gives the screen back and leaves the status line blank.
  EXPECT_FALSE(s.screen().Find("< OK >"));
  EXPECT_EQ(s.screen().RowText(25), std::string(80, ' '));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryKind, PromptPlacesTest, ::testing::Values(
    // kind, window, status line, texts, field row, column, visible, colours, shown, boxed
    PlaceCase{1, kSmall, TestLine(154), {{2, 3, TestLine(155)}}, 2, 33, 13, kWindowBlack, "edit", true},
    PlaceCase{4, kSmall, TestLine(158), {{2, 3, TestLine(159)}, {4, 3, TestLine(160), kHintBlue}}, 2, 33, 13, kWindowBlack, "@INT", true},
    PlaceCase{5, kLarge, "", {{1, 20, TestLine(161)}, {5, 5, TestLine(162)}}, 3, 5, 51, kFieldRed, "PROPOSAL", false},
    PlaceCase{11, kSmall, TestLine(169), {{2, 10, TestLine(170)}, {4, 9, TestLine(171)}}, 2, 31, 13, kFieldRed, "PROPOSAL", false},
    PlaceCase{12, kSmall, TestLine(153), {{2, 13, TestLine(172)}, {4, 5, TestLine(173)}}, 2, 33, 4, kFieldRed, "PRO", false},
    PlaceCase{13, kSmall, TestLine(153), {{2, 13, TestLine(174)}, {4, 4, TestLine(175)}}, 2, 34, 4, kFieldRed, "PRO", false},
    PlaceCase{14, kSmall, TestLine(153), {{2, 9, TestLine(176)}, {4, 11, TestLine(177)}}, 2, 38, 4, kFieldRed, "PRO", false},
    PlaceCase{15, kSmall, TestLine(169), {{2, 11, TestLine(178)}, {4, 7, TestLine(179)}}, 2, 31, 13, kFieldRed, "PROPOSAL", false},
    PlaceCase{16, kSmall, TestLine(169), {{2, 9, TestLine(180)}, {4, 8, TestLine(181)}}, 2, 33, 13, kFieldRed, "PROPOSAL", false},
    PlaceCase{19, kSmall, "", {{2, 11, TestLine(187)}, {4, 3, TestLine(188)}}, 2, 35, 4, kFieldRed, "PRO", false},
    PlaceCase{20, kSmall, TestLine(189), {{2, 12, TestLine(190)}, {4, 10, TestLine(191)}}, 2, 33, 6, kFieldRed, "PROPO", false},
    PlaceCase{21, kSmall, TestLine(189), {{2, 13, TestLine(192)}, {4, 11, TestLine(193)}}, 2, 32, 6, kFieldRed, "PROPO", false},
    PlaceCase{23, kSmall, TestLine(153), {{2, 12, TestLine(197)}, {4, 5, TestLine(198)}}, 2, 32, 4, kFieldRed, "PRO", false},
    PlaceCase{24, kLarge, "Path to all BLTs", {}, 3, 5, 51, kFieldRed, "PROPOSAL", false}));
// clang-format on

// The editor and viewer are stored upper case and cut to 8 characters, on
// Enter and on Esc alike; an empty viewer is the built-in one. Nothing else in
// the record changes, reserved bytes included.
TEST(ValuePromptTest, EditorAndViewerAreStoredUpperCaseCutToEight) {
  struct Case {
    int kind;
    std::string stored;
    std::string keys;
    std::string expected;        // the 8-byte field
    std::string_view told = "";  // what the status line said was stored, when a name was cut
  };
  const std::string clear = testing::ClearField();
  const Case cases[] = {
      {1, "", "notepad.exe" + kEnter, "NOTEPAD.", "NOTEPAD."},
      {1, "", "vi" + kEsc, "VI      "},
      {1, "  EDIT", kEnter, "EDIT    "},
      {1, "EDIT", clear + "  ed" + kEnter, "  ED    "},
      {1, "EDIT", clear + kEnter, "        "},
      {1, "", "sensible-editor" + kEnter, "SENSIBLE", "SENSIBLE"},
      {1, "", "notepad2 " + kEnter, "NOTEPAD2"},  // only a blank lost: nothing to say
      {1, "", "mc edit" + kEnter, "MC EDIT "},
      {4, "", kEnter, "@INT    "},
      {4, "LIST", clear + kEnter, "@INT    "},
      {4, "LIST", clear + "  " + kEsc, "@INT    "},
      {4, "", clear + "less" + kEnter, "LESS    "},
      {4, "", clear + " most-viewer" + kEsc, " MOST-VI", " MOST-VI"},
      {4, "", clear + "sensible-pager" + kEnter, "SENSIBLE", "SENSIBLE"},
  };
  for (const Case& c : cases) {
    ConfigSession s;
    OptionsRecord r = DecodeOptions(ValidRecord());
    StoreText(c.kind == 1 ? r.EditorProgram : r.ViewerProgram, c.stored);
    s.WriteRecord(r);
    s.Watch({"Stored as"});
    s.Answer(c.keys);
    EXPECT_EQ(ValuePrompt(s.p, "ignored", c.kind), "");
    StoreText(c.kind == 1 ? r.EditorProgram : r.ViewerProgram, c.expected);
    EXPECT_EQ(s.Options(), EncodeOptions(r)) << c.kind << " [" << c.expected << "]";
    if (c.told.empty()) {
      EXPECT_FALSE(s.seen.contains("Stored as")) << c.expected;
    } else {
      ASSERT_TRUE(s.seen.contains("Stored as")) << c.expected;
      EXPECT_EQ(
          s.Seen("Stored as").RowText(25),
          testing::StatusRow("Stored as " + std::string(c.told) + ": the name keeps 8 characters"));
      // The window is gone by then: what is said is what the record holds.
      EXPECT_FALSE(s.Seen("Stored as").Find("< OK >"));
    }
    EXPECT_EQ(s.screen().RowText(25), std::string(80, ' '));
  }
}

// The node setup's kinds return the entry trimmed, or "" when the sysop left
// with Esc or the close box however the field was edited; they write nothing.
TEST(ValuePromptTest, NodeSetupKindsReturnTheTrimmedEntryOrNothing) {
  struct Case {
    std::string what;
    std::string proposal;
    std::vector<std::string> answers;
    std::string expected;
  };
  // Typing at once replaces the whole proposal, and so does Backspace; pressing End first keeps it
  // and appends, as "C:" becomes "C: x". Space is a character in the field but presses the button
  // on OK. An emptied field and Esc both give "", so the caller can't tell them apart.
  const Case cases[] = {
      {"accepted as proposed", "C:\\PCB1", {kEnter}, "C:\\PCB1"},
      {"blanks and tabs trimmed, case kept", "", {"  c:\\pcb2 \t" + kEnter}, "c:\\pcb2"},
      {"edited, then Esc", "C:\\PCB1", {kEnd + "x", kEsc}, ""},
      {"emptied", "C:\\PCB1", {testing::ClearField() + kEnter}, ""},
      {"typed over the proposal", "C:\\PCB1", {"d:\\bbs" + kEnter}, "d:\\bbs"},
      {"Backspace takes the whole proposal", "C:\\PCB1", {"\b" + kEnter}, ""},
      {"Tab to OK, then Space", "C:\\PCB1", {kTab, " "}, "C:\\PCB1"},
      {"Space in the field types", "C:", {kEnd + " x" + kEnter}, "C: x"},
      {"Up to OK and Down back", "C:", {kUp, kDown, kEnd + "y" + kEnter}, "C:y"},
      {"Shift-Tab to OK, letters there type nothing", "A", {kShiftTab, "zz", kEnter}, "A"},
      {"Left and Right on OK change nothing", "A", {kTab + kLeft + kRight + " "}, "A"},
      {"Tab twice is back in the field", "A", {kTab + kTab + kEnd + "b" + kEnter}, "Ab"},
  };
  for (const Case& c : cases) {
    ConfigSession s;
    s.WriteOptions(ValidRecord());
    s.Answers(c.answers);
    EXPECT_EQ(ValuePrompt(s.p, c.proposal, kNodeDirectoryPrompt), c.expected) << c.what;
    EXPECT_EQ(s.Options(), ValidRecord()) << c.what;
  }
}

TEST(ValuePromptTest, MouseChoosesOkRefocusesTheFieldAndClosesByTheCloseBox) {
  {
    ConfigSession s;
    // Moves the focus to OK, where letters type nothing, so the "1" arrives only if the click
    // really returns the focus to the field.
    s.Answer(kTab);
    s.Click(9, 50);  // on the field (inner row 2, columns 35..38): the focus goes back
    s.Answer(kEnd + "1");
    // Screen column 38 is inner column 24, within the button.
    s.Click(13, 38);  // "< OK >" at inner row 6, columns 22..27
    EXPECT_EQ(ValuePrompt(s.p, "24", kSetupNumber2Prompt), "241");
  }
  {
    ConfigSession s;
    // Changes the entry, so that the empty result shows the close box drops an edit as Esc does.
    s.Answer("9");
    s.Click(7, 17);  // the close box "[■]" on the top frame
    EXPECT_EQ(ValuePrompt(s.p, "24", kSetupNumber2Prompt), "");
  }
}

// The saver minutes are a list box of 40 entries; Cancel keeps the stored
// value, except that none stored (0 or less) is kept as 40.
TEST(ValuePromptTest, SaverMinutesComeFromTheListAndCancelKeepsThem) {
  struct Case {
    std::int16_t stored;
    std::vector<std::string> keys;
    std::int16_t expected;
  };
  const Case cases[] = {
      {0, {kEsc}, 40},
      {-3, {kEsc}, 40},
      {7, {kEsc}, 7},
      {7, {kHome + kDown + kDown, kEnter}, 3},
      {0, {testing::kEnd, kEnter}, 40},
      // The list opens on the stored minutes; a digit jumps past the blank
      // each entry starts with.
      {7, {kEnter}, 7},
      {0, {kEnter}, 40},
      {7, {"1", kEnter}, 10},
      {7, {"2", kEnter}, 20},
      {35, {"4", "4", kEnter}, 4},  // 40, then round to 4
  };
  for (const Case& c : cases) {
    ConfigSession s;
    OptionsRecord r = DecodeOptions(ValidRecord());
    r.SaverMinutes = c.stored;
    s.WriteRecord(r);
    s.Watch({"Minute(s)"});
    s.Answers(c.keys);
    EXPECT_EQ(ValuePrompt(s.p, "", kSaverMinutesPrompt), "");
    r.SaverMinutes = c.expected;
    EXPECT_EQ(s.Options(), EncodeOptions(r)) << c.stored;
    const platform::Screen& list = s.Seen("Minute(s)");
    const int opened_on = c.stored > 0 ? c.stored : 40;
    EXPECT_TRUE(list.Find("\xB3 " + std::to_string(opened_on) + " Minute(s)")) << c.stored;
    EXPECT_TRUE(list.Find(TestLine(157)));
    EXPECT_EQ(list.RowText(25), testing::StatusRow(TestLine(156)));
    EXPECT_EQ(s.screen().RowText(25), std::string(80, ' '));
  }
}

TEST(ValuePromptTest, AnUnknownKindShowsNothingAndReturnsNothing) {
  ConfigSession s;
  s.WriteOptions(ValidRecord());
  // No key is queued, so both calls have to return without waiting for one.
  EXPECT_EQ(ValuePrompt(s.p, "text", 2), "");
  EXPECT_EQ(ValuePrompt(s.p, "text", 25), "");
  EXPECT_EQ(s.Options(), ValidRecord());
  EXPECT_FALSE(s.screen().Find("< OK >"));
}

}  // namespace
}  // namespace lk::config
