#include "platform/toolkit/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/cp437.h"
#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

// Texts are numbered from 1 like the results, so "Item 13" on screen is the item that returns 13.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// Item i reads 50 + 25 * (i - 1): item 1 is "50", item 27 is "700" and item 300 is "7525". The
// tests below depend on these values.
std::vector<std::string> Tones() {
  std::vector<std::string> items;
  for (int i = 1; i <= 300; ++i) items.push_back(std::to_string(50 + 25 * (i - 1)));
  return items;
}

// Width 14: inside rows 4..20, columns 31..50. Items on screen rows 5..16,
// columns 34..47; the scroll bar in column 48; OK at 32..37 and Cancel at
// 39..48 on row 19.
struct ListBoxTest : ToolkitTest {
  static constexpr int kItemRow = 5;
  static constexpr int kItemCol = 34;
  static constexpr int kBarCol = 48;
  CellArray seen{};
  // Script time in seconds. It carries on from one Show to the next within a test, so input
  // scheduled later keeps following what came before.
  double at = 0;

  void SetUp() override {
    PaintBackdrop();
    machine.SetTickHandler([this] { seen = screen().Cells(); });
  }
  // Keys a fifth of a second apart, so the screen is seen between them.
  void Keys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) host.KeyAt(at += 0.2, k);
  }
  void ClickAt(int row, int col) {
    host.MouseAt(at += 0.2, row, col, true);
    host.MouseAt(at += 0.2, row, col, false);
  }
  std::string Seen(int row, int col, int length) {
    // The snapshot goes into a scratch Screen so that its text can be read with the same 1-based
    // rows and columns as the live one.
    Screen s;
    s.Restore(seen);
    return s.Text(row, col, length);
  }
  // The item shown on visible row r (1..12), trailing blanks removed.
  std::string Shown(int r) {
    std::string t = Seen(kItemRow + r - 1, kItemCol, 14);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  int Show(const std::vector<std::string>& items, int width = 14) {
    return ShowListBox(tk, {.items = items,
                            .count = static_cast<int>(items.size()),
                            .width = width,
                            .title = "File List",
                            .colors = {kBrightWhite, kBlue},
                            .highlight = kLightCyan});
  }
  static std::string Ext(int scan) { return keys::Extended(scan); }
};

TEST_F(ListBoxTest, LooksAndGivesTheScreenBack) {
  const CellArray before = screen().Cells();
  Keys({"\x1b"});
  EXPECT_EQ(Show(Numbered(3)), 0);
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_EQ(Seen(3, 30, 22), "┌──── File List ─────┐"_cp437);
  EXPECT_EQ(Seen(4, 33, 16), "┌──────────────┐"_cp437);
  EXPECT_EQ(Seen(5, 33, 16), "│Item 1        ▲"_cp437);
  EXPECT_EQ(Seen(16, 33, 16), "│              ▼"_cp437);
  EXPECT_EQ(Seen(17, 33, 16), "└──────────────┘"_cp437);
  EXPECT_EQ(Seen(19, 32, 17), "< OK > < Cancel >");
  // The selection bar in the focus colours: blue on cyan.
  EXPECT_EQ(seen[(5 - 1) * 80 + (34 - 1)].attr, 0x31);
  EXPECT_EQ(seen[(6 - 1) * 80 + (34 - 1)].attr, 0x1F);
}

TEST_F(ListBoxTest, SingleEntry) {
  // With one item, Down, PgDn and End all have to stay on it instead of running past the end.
  Keys({Ext(keys::kDown), Ext(keys::kPgDn), Ext(keys::kEnd), "\r"});
  EXPECT_EQ(Show(Numbered(1)), 1);
  // The first Tab goes from the list to OK and the second to Cancel.
  Keys({"\t", "\t", "\r"});
  EXPECT_EQ(Show(Numbered(1)), 0);  // Enter on Cancel
}

TEST_F(ListBoxTest, TwelveEntriesFitWithoutScrolling) {
  Keys({Ext(keys::kEnd), "\r"});
  EXPECT_EQ(Show(Numbered(12)), 12);
  EXPECT_EQ(Shown(1), "Item 1");
  EXPECT_EQ(Shown(12), "Item 12");
  EXPECT_EQ(Seen(15, kBarCol, 1), "█"_cp437);  // thumb at the bottom of the track
  Keys({Ext(keys::kDown), Ext(keys::kDown), Ext(keys::kUp), "\r"});
  EXPECT_EQ(Show(Numbered(12)), 2);
}

TEST_F(ListBoxTest, ThirteenEntriesScrollByOne) {
  // A page is twelve items, so PgDn goes from 1 to 13 and Down then has nowhere to go. The view
  // moves just enough to show item 13 on row 12, which puts item 2 on top.
  Keys({Ext(keys::kPgDn), Ext(keys::kDown), "\r"});
  EXPECT_EQ(Show(Numbered(13)), 13);
  EXPECT_EQ(Shown(1), "Item 2");
  EXPECT_EQ(Shown(12), "Item 13");
  Keys({Ext(keys::kEnd), Ext(keys::kHome), "\r"});
  EXPECT_EQ(Show(Numbered(13)), 1);
  EXPECT_EQ(Shown(1), "Item 1");
  EXPECT_EQ(Seen(6, kBarCol, 1), "█"_cp437);
}

TEST_F(ListBoxTest, ThreeHundredTonesPageAndJump) {
  const std::vector<std::string> tones = Tones();
  // Three pages of twelve lead from 1 through 13 and 25 to 37.
  Keys({Ext(keys::kPgDn), Ext(keys::kPgDn), Ext(keys::kPgDn), "\r"});
  EXPECT_EQ(Show(tones), 37);
  EXPECT_EQ(Shown(12), "950");  // item 37
  Keys({Ext(keys::kEnd), "\r"});
  EXPECT_EQ(Show(tones), 300);
  EXPECT_EQ(Shown(1), "7250");  // item 289
  EXPECT_EQ(Shown(12), "7525");
  Keys({Ext(keys::kEnd), Ext(keys::kPgUp), "\r"});
  EXPECT_EQ(Show(tones), 288);
  // A typed character looks for the next item starting with it, beginning after the selected one.
  // From "50" that is "75" (item 2), and from there "700" (item 27).
  Keys({"7", "7", "\r"});  // "75", then "700"
  EXPECT_EQ(Show(tones), 27);
  Keys({Ext(keys::kUp), Ext(keys::kPgUp), "\r"});
  EXPECT_EQ(Show(tones), 1);
}

TEST_F(ListBoxTest, OpensOnTheGivenItemWithItInView) {
  const std::vector<std::string> tones = Tones();
  auto open_on = [&](int selected, const std::vector<std::string>& items) {
    return ShowListBox(tk, {.items = items,
                            .count = static_cast<int>(items.size()),
                            .title = "Select Tone",
                            .colors = {kBrightWhite, kBlue},
                            .highlight = kLightCyan,
                            .selected = selected});
  };
  struct Case {
    int selected;
    int count;
    int first_shown;  // the item on the first visible row
    int chosen;       // Enter at once
  };
  const Case cases[] = {
      {39, 300, 34, 39},     // 1000 Hz, near the middle of the rows
      {3, 300, 1, 3},        // near the start: the list does not scroll
      {299, 300, 289, 299},  // near the end: the last page stays full
      {500, 300, 289, 300},  // beyond the end: the last
      {0, 300, 1, 1},        // none stored: the first
      {4, 5, 1, 4},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> items(tones.begin(), tones.begin() + c.count);
    Keys({"\r"});
    EXPECT_EQ(open_on(c.selected, items), c.chosen) << c.selected;
    EXPECT_EQ(Shown(1), items[static_cast<std::size_t>(c.first_shown - 1)]) << c.selected;
  }
  // The usual keys go on from there.
  Keys({Ext(keys::kDown), "\r"});
  EXPECT_EQ(open_on(39, tones), 40);
}

TEST_F(ListBoxTest, ALetterOrDigitJumpsToTheFirstNonBlankCharacter) {
  std::vector<std::string> minutes;
  for (int i = 1; i <= 40; ++i) minutes.push_back(" " + std::to_string(i) + " Minute(s)");
  struct Case {
    std::vector<std::string> keys;
    int chosen;
  };
  const Case cases[] = {
      {{"5", "\r"}, 5},       {{"3", "\r"}, 3},
      {{"3", "3", "\r"}, 30},                              // then the next one starting with 3
      {{"4", "4", "\r"}, 40}, {{"4", "4", "4", "\r"}, 4},  // round again
      {{"x", "\r"}, 1},                                    // no entry: the selection stays
  };
  for (const Case& c : cases) {
    for (const std::string& k : c.keys) host.KeyAt(at += 0.2, k);
    EXPECT_EQ(Show(minutes), c.chosen) << c.keys.size() << " keys, first " << c.keys[0];
  }
  const std::vector<std::string> names = {"  beta.txt", "Alpha.txt", "ALPHA2"};
  Keys({"a", "a", "\r"});
  EXPECT_EQ(Show(names), 3);
  Keys({"B", "\r"});
  EXPECT_EQ(Show(names), 1);
}

TEST_F(ListBoxTest, FocusMovesBetweenListAndButtons) {
  Keys({Ext(keys::kDown), "\t", " "});
  EXPECT_EQ(Show(Numbered(5)), 2);  // Space on OK
  // Shift-Tab from the list goes round backwards to Cancel.
  Keys({Ext(keys::kShiftTab), " "});
  EXPECT_EQ(Show(Numbered(5)), 0);      // Space on Cancel
  Keys({" ", Ext(keys::kDown), "\r"});  // Space on the list does nothing
  EXPECT_EQ(Show(Numbered(5)), 2);
}

TEST_F(ListBoxTest, MouseSelectsChoosesAndPressesButtons) {
  ClickAt(kItemRow + 2, kItemCol + 3);
  ClickAt(kItemRow + 2, kItemCol + 3);  // the selected item again: chosen
  EXPECT_EQ(Show(Numbered(20)), 3);
  ClickAt(kItemRow + 4, kItemCol);
  ClickAt(19, 34);
  EXPECT_EQ(Show(Numbered(20)), 5);  // OK
  ClickAt(kItemRow + 4, kItemCol);
  ClickAt(19, 44);
  EXPECT_EQ(Show(Numbered(20)), 0);  // Cancel
  // Neither click may move the selection or close the box, so the Enter that follows still chooses
  // item 1.
  ClickAt(kItemRow + 8, kItemCol);   // below the last of 5 items: nothing
  ClickAt(2, 2);                     // outside the modal window: nothing
  Keys({"\r"});
  EXPECT_EQ(Show(Numbered(5)), 1);
}

TEST_F(ListBoxTest, ScrollBarArrowsStepAndRepeatWhileHeld) {
  // Row 16 is the down arrow and row 5 the up arrow: two steps down and one up lead from 1 to 3
  // and back to 2.
  ClickAt(16, kBarCol);
  ClickAt(16, kBarCol);
  ClickAt(5, kBarCol);
  Keys({"\r"});
  EXPECT_EQ(Show(Numbered(30)), 2);
  // Held for about two seconds: one step, then repeats after a short delay.
  host.MouseAt(at += 0.2, 16, kBarCol, true);
  host.MouseAt(at += 2.0, 16, kBarCol, false);
  Keys({"\r"});
  const int held = Show(Numbered(30));
  // Only loose bounds are checked, so the exact repeat rate may change. More than 10 proves that
  // it repeats, less than 30 that it did not run to the end.
  EXPECT_GT(held, 10);
  EXPECT_LT(held, 30);
}

TEST_F(ListBoxTest, TrackPressAndDragJumpThere) {
  host.MouseAt(at += 0.2, 6, kBarCol, true);   // top of the track
  host.MouseAt(at += 0.2, 15, kBarCol, true);  // dragged to its bottom
  host.MouseAt(at += 0.2, 15, kBarCol, false);
  Keys({"\r"});
  EXPECT_EQ(Show(Numbered(300)), 300);
  host.MouseAt(at += 0.2, 10, kBarCol, true);
  host.MouseAt(at += 0.2, 10, kBarCol, false);
  Keys({"\r"});
  // The track covers rows 6 to 15, so row 10 is 4 of 9 steps down. 4 * 299 / 9 is 132 in whole
  // numbers, giving item 133.
  EXPECT_EQ(Show(Numbered(300)), 1 + 4 * 299 / 9);
}

// A notch an item, held within the list and scrolling it; turns made
// before the list opened are not its own.
TEST_F(ListBoxTest, TheWheelMovesTheSelection) {
  struct Case {
    const char* what;
    std::vector<int> notches;
    int chosen;
    std::string first_shown;
  };
  const std::vector<Case> cases = {
      {"one down", {1}, 2, "Item 1"},
      {"down, down, up", {1, 1, -1}, 2, "Item 1"},
      {"up at the first stays", {-1}, 1, "Item 1"},
      {"fifteen down scrolls", {5, 5, 5}, 16, "Item 5"},
      {"past the last stays", {30}, 20, "Item 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Wheel(7);
    machine.InputArrived();
    for (int n : c.notches) host.WheelAt(at += 0.2, n);
    Keys({"\r"});
    EXPECT_EQ(Show(Numbered(20)), c.chosen);
    EXPECT_EQ(Shown(1), c.first_shown);
  }
}

TEST_F(ListBoxTest, WidthIsHeldWithinItsLimits) {
  int col1 = 0, col2 = 0;
  // This handler replaces the one from SetUp. The columns must be noted while the window is open,
  // because the list closes it before Show returns.
  machine.SetTickHandler([&] {
    col1 = tk.windows.slot[1].col1;
    col2 = tk.windows.slot[1].col2;
  });
  Keys({"\x1b"});
  Show(Numbered(2), 3);
  // A width of 3 gives the same columns as 14 does: 20 in all, the items plus 6 for frames and
  // margins.
  EXPECT_EQ(std::make_pair(col1, col2), std::make_pair(31, 50));
  Keys({"\x1b"});
  Show({std::string(70, 'w')}, 200);
  EXPECT_EQ(std::make_pair(col1, col2), std::make_pair(10, 70));
  EXPECT_EQ(col2 - col1 + 1, kListMaxWidth + 6);
}

TEST_F(ListBoxTest, NothingToListGivesZeroAtOnce) {
  const CellArray before = screen().Cells();
  // No input is scheduled for these three calls, so a box that opened would have nothing to close
  // it.
  EXPECT_EQ(ShowListBox(tk, {.items = {},
                             .count = 5,
                             .width = 14,
                             .title = "t",
                             .colors = {kBrightWhite, kBlue},
                             .highlight = kLightCyan}),
            0);
  EXPECT_EQ(ShowListBox(tk, {.items = Numbered(3),
                             .count = 0,
                             .width = 14,
                             .title = "t",
                             .colors = {kBrightWhite, kBlue},
                             .highlight = kLightCyan}),
            0);
  EXPECT_EQ(ShowListBox(tk, {.items = Numbered(3),
                             .count = -2,
                             .width = 14,
                             .title = "t",
                             .colors = {kBrightWhite, kBlue},
                             .highlight = kLightCyan}),
            0);
  EXPECT_EQ(screen().Cells(), before);
  // A count larger than the list is cut to its size: End lands on item 3, not 40.
  Keys({Ext(keys::kEnd), "\r"});
  EXPECT_EQ(ShowListBox(tk, {.items = Numbered(3),
                             .count = 40,
                             .width = 14,
                             .title = "t",
                             .colors = {kBrightWhite, kBlue},
                             .highlight = kLightCyan}),
            3);  // held to the items
}

TEST_F(ListBoxTest, TakesWindowOne) {
  // The caller's own window 1 is open beforehand to show that the list takes over that handle. A
  // caller cannot expect its window 1 to outlive a list.
  ASSERT_TRUE(OpenWindow(tk, {.handle = 1,
                              .inner = {10, 10, 12, 20},
                              .text = {kBlack, kWhite},
                              .frame = {kBlack, kWhite},
                              .highlight = kBrightWhite}));
  Keys({"\r"});
  Show(Numbered(3));
  EXPECT_EQ(WindowRowCount(tk, 1), 0);  // closed with the list
  EXPECT_EQ(CurrentWindow(tk), 0);
}

}  // namespace
}  // namespace lk::platform
