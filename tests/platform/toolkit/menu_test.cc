/*
 * Works the menu bar and its pull-downs through PollMenu with scripted keys, clicks and wheel
 * turns. PollMenu returns "menu" once an item is chosen, a key it has no use for, or an empty
 * string when there is nothing to report. The choice then waits in the toolkit state until
 * MenuChoice takes it. The same tree is built before each test, and a tick handler keeps copying
 * the screen, so that an open menu can still be examined after it has closed.
 */
#include "platform/toolkit/menu.h"

#include <gtest/gtest.h>

#include "platform/machine/cp437.h"
#include "platform/machine/program_exit.h"
#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

// One SetMenuItem call and, if shortcut is not empty, one SetShortcutKey call. Item 0 is the title
// of its menu; state 1 is a normal item and 2 a checked one.
struct Entry {
  int menu, item, state;
  std::string_view text;
  // Position of the access letter in the text, counted from 1: 10 in "12/24 Hour Clock" is the r,
  // and 18 in "Config Status    F10" is the F.
  int access;
  // Matched exactly, case included. Function keys are a zero byte and a scan code and need the sv
  // suffix, since a plain literal would end at its leading zero and look like no shortcut.
  std::string_view shortcut;
};

using namespace std::string_view_literals;

// A menu tree of the shape the program builds: three titles, a separator, a
// checked item, function keys and an item whose access letter is shared.
constexpr Entry kTree[] = {
    {1, 0, 1, "Applications", 1, ""},
    {1, 1, 1, "Configure Lanternkit (Setup) 1", 1, "1"},
    {1, 2, 1, "-", 1, ""},
    {1, 3, 1, "Exit Lanternkit            ESC", 2, "\x1b"},
    {2, 0, 1, "Utilities", 1, ""},
    {2, 1, 1, "File Maintenance   F", 1, "f"},
    {2, 2, 1, "Toggle Sound       T", 1, "t"},
    {2, 3, 1, "Memory Display     M", 1, "m"},
    {2, 4, 1, "Shell to DOS       S", 1, "s"},
    {2, 5, 1, "Text Editor        E", 6, "e"},
    {2, 6, 1, "Text Viewer        V", 6, "v"},
    {2, 7, 1, "Screen Burn Min    B", 8, "b"},
    {2, 8, 1, "Sound Tone         N", 9, "n"},
    {2, 9, 1, "Super Shell        U", 2, "u"},
    {2, 10, 1, "Turn On/Off Clock  O", 6, "o"},
    {2, 11, 1, "12/24 Hour Clock   L", 10, "r"},
    {2, 12, 1, "Clock Sec on/off   C", 1, "c"},
    {2, 13, 1, "Config Status    F10", 18, "\0\x44"sv},
    {3, 0, 1, "Help", 1, ""},
    {3, 1, 2, "Menu             F1", 1, "\0\x3b"sv},
    {3, 2, 1, "HotKeys          F2", 1, "\0\x3c"sv},
    {3, 3, 1, "Command Line     F3", 1, "\0\x3d"sv},
    {3, 4, 1, "About Lanternkit F5", 1, "\0\x3f"sv},
};

struct MenuTest : ToolkitTest {
  CellArray seen{};
  // Time of the last scheduled input, shared by ClickAt and Keys. It only moves forward, in steps
  // of 0.2, so mixed clicks and keys arrive in the order they are written.
  double at = 0;
  // The screen is recorded until the last scheduled key arrives.
  double capture_until = 1e9;

  void SetUp() override {
    InitMenus(tk);
    Build();
    machine.SetTickHandler([this] {
      // The last key often closes the menu, and a later tick would replace the picture of the open
      // menu with the bare screen.
      if (host.Elapsed() < capture_until) seen = screen().Cells();
    });
  }
  void Build() {
    for (const Entry& e : kTree) {
      SetMenuItem(tk, e.menu, e.item, e.state, e.text, e.access);
    }
    for (const Entry& e : kTree) {
      // Titles and the separator have no shortcut and are left out here.
      if (!e.shortcut.empty()) SetShortcutKey(tk, e.menu, e.item, e.shortcut);
    }
    SetMenuColors(tk, {.fore = kBrightWhite,
                       .back = kBlue,
                       .highlight = kYellow,
                       .disabled_fore = kGrey,
                       .cursor_fore = kLightCyan,
                       .cursor_back = kRed,
                       .cursor_highlight = kYellow});
    // Comes after the items because the columns of the titles follow from their texts; a test that
    // changes an item lays the bar out again.
    LayoutMenuBar(tk);
  }
  // Polls as the main loop does until a choice waits or the script ends.
  std::pair<int, int> Choose() {
    // Query 2 only asks whether a choice waits, so the choice is still there to be read after the
    // loop.
    while ((!host.ScriptDone() || machine.KeyWaiting()) && MenuChoice(tk, 2) == kNo) {
      int row, col, left, right;
      PollMouse(tk, row, col, left, right);
      PollMenu(tk);
    }
    // Query 0 takes the choice; query 1 still gives its item afterwards.
    const int menu = MenuChoice(tk, 0);
    return {menu, MenuChoice(tk, 1)};
  }
  // Polls as the main loop does until the script ends; the last key seen.
  std::string Drain() {
    std::string last;
    // Delivered is not yet read: keys may still wait in the buffer.
    while (!host.ScriptDone() || machine.KeyWaiting()) {
      int row, col, left, right;
      PollMouse(tk, row, col, left, right);
      const std::string key = PollMenu(tk);
      // Polls that find nothing return an empty string and must not wipe out the key seen before
      // them.
      if (!key.empty()) last = key;
    }
    return last;
  }
  void ClickAt(int row, int col) {
    host.MouseAt(at += 0.2, row, col, true);
    host.MouseAt(at += 0.2, row, col, false);
  }
  void Keys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) host.KeyAt(at += 0.2, k);
    capture_until = at;
  }
  std::string Seen(int row, int col, int length) {
    Screen s;
    s.Restore(seen);
    return s.Text(row, col, length);
  }
  // Cells are stored row by row from index 0 while rows and columns count from 1: row 3, column 18
  // is cell 177.
  std::uint8_t SeenAttr(int row, int col) { return seen[(row - 1) * 80 + col - 1].attr; }
  static std::string Ext(int scan) { return keys::Extended(scan); }
};

TEST_F(MenuTest, ShortcutKeysChooseExactlyAsTyped) {
  struct Case {
    std::string key;
    int menu, item;
  };
  const Case cases[] = {
      {"f", 2, 1},  {"1", 1, 1},      {"\x1b", 1, 3},  {"r", 2, 11},
      {"c", 2, 12}, {Ext(68), 2, 13}, {Ext(59), 3, 1}, {Ext(63), 3, 4},
  };
  for (const Case& c : cases) {
    host.Key(c.key);
    EXPECT_EQ(PollMenu(tk), "menu");
    EXPECT_EQ(MenuChoice(tk, 2), kYes);
    EXPECT_EQ(MenuChoice(tk, 2), kYes);  // asking does not take it
    EXPECT_EQ(MenuChoice(tk, 0), c.menu) << static_cast<int>(c.key.back());
    EXPECT_EQ(MenuChoice(tk, 1), c.item) << static_cast<int>(c.key.back());
    EXPECT_EQ(MenuChoice(tk, 2), kNo);
  }
  // None of these is bound: "F" differs from "f" in case, "l" is only the letter shown beside the
  // clock item whose key is "r", and scan code 62 falls between the bound 61 and 63. PollMenu
  // hands them back to the caller.
  for (const std::string& key : {std::string("F"), std::string("l"), Ext(62), std::string("x")}) {
    host.Key(key);
    EXPECT_EQ(PollMenu(tk), key);
    EXPECT_EQ(MenuChoice(tk, 2), kNo);
  }
  // With no choice waiting, the menu and the item both read as 0, as does a query number that has
  // no meaning.
  EXPECT_EQ(PollMenu(tk), "");
  EXPECT_EQ(MenuChoice(tk, 0), 0);
  EXPECT_EQ(MenuChoice(tk, 1), 0);
  EXPECT_EQ(MenuChoice(tk, 7), 0);
}

TEST_F(MenuTest, BuildingTwiceLeavesTheSameBindings) {
  const std::vector<ShortcutKey> first = tk.menus.shortcuts;
  // The tree has 23 entries; three titles and a separator carry no key, which leaves 19.
  ASSERT_EQ(first.size(), 19u);
  Build();
  ASSERT_EQ(tk.menus.shortcuts.size(), 19u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(tk.menus.shortcuts[i].key, first[i].key);
    EXPECT_EQ(tk.menus.shortcuts[i].menu, first[i].menu);
    EXPECT_EQ(tk.menus.shortcuts[i].item, first[i].item);
  }
  // The item holds one key at a time, so "f" is now an ordinary key and the count does not grow.
  SetShortcutKey(tk, 2, 1, "g");  // rebinding an item replaces its key
  host.Type("fg");
  EXPECT_EQ(PollMenu(tk), "f");
  EXPECT_EQ(PollMenu(tk), "menu");
  EXPECT_EQ(tk.menus.shortcuts.size(), 19u);
}

// The first twenty keys, "b" to "u", all fit; of the ten extended keys only five do, and the rest
// are dropped without an error.
TEST_F(MenuTest, AtMostTwentyFiveShortcutKeysAndOnlyWellFormedOnes) {
  InitMenus(tk);
  for (int i = 1; i <= 20; ++i) SetMenuItem(tk, 1, i, 1, "item", 1);
  for (int i = 1; i <= 20; ++i) SetMenuItem(tk, 2, i, 1, "item", 1);
  for (int i = 1; i <= 20; ++i)
    SetShortcutKey(tk, 1, i, std::string(1, static_cast<char>('a' + i)));
  for (int i = 1; i <= 10; ++i) SetShortcutKey(tk, 2, i, Ext(59 + i));
  EXPECT_EQ(tk.menus.shortcuts.size(), 25u);
  // Refused in turn are a two-character key that is not an extended one, an empty key, menus 0 and
  // 11, the title as item 0, and item 21. The key already bound to item 1 stays.
  SetShortcutKey(tk, 1, 1, "zz");
  SetShortcutKey(tk, 1, 1, "");
  SetShortcutKey(tk, 0, 1, "q");
  SetShortcutKey(tk, 11, 1, "q");
  SetShortcutKey(tk, 1, 0, "q");
  SetShortcutKey(tk, 1, 21, "q");
  EXPECT_EQ(tk.menus.shortcuts[0].key, "b");
  EXPECT_EQ(tk.menus.shortcuts.size(), 25u);
}

// The keys are still bound, but for an item that cannot be chosen PollMenu passes them on like any
// other key.
TEST_F(MenuTest, DisabledAndHiddenItemsCannotBeChosen) {
  SetMenuItem(tk, 2, 1, kItemDisabled, "File Maintenance   F", 1);
  SetMenuItem(tk, 2, 2, kItemHidden, "Toggle Sound       T", 1);
  host.Type("ft");
  EXPECT_EQ(PollMenu(tk), "f");
  EXPECT_EQ(PollMenu(tk), "t");
  EXPECT_EQ(MenuChoice(tk, 2), kNo);
}

// The row is filled with dots first to show how far the bar paints: up to the blank after "Help"
// in column 32, with the rest of the row left alone.
TEST_F(MenuTest, BarDrawsTitlesFromTheLeftOnly) {
  for (int c = 1; c <= 80; ++c) screen().Put(1, c, '.', 0x1F);
  ShowMenuBar(tk);
  EXPECT_EQ(screen().Text(1, 1, 34), "  Applications  Utilities  Help ..");
  EXPECT_EQ(screen().AttrAt(1, 3), 0x1E);  // the access letter
  EXPECT_EQ(screen().AttrAt(1, 4), 0x1F);
  EXPECT_EQ(screen().AttrAt(1, 17), 0x1E);
  EXPECT_EQ(screen().Text(1, 33, 48), std::string(48, '.'));
}

TEST_F(MenuTest, AltLetterOpensAndArrowsChoose) {
  Keys({keys::AltLetter('u'), Ext(keys::kDown), Ext(keys::kDown), "\r"});
  EXPECT_EQ(Choose(), std::make_pair(2, 3));
  Keys({keys::AltLetter('a'), Ext(keys::kRight), "\r"});
  EXPECT_EQ(Choose(), std::make_pair(2, 1));
  Keys({keys::AltLetter('a'), Ext(keys::kDown), "\r"});  // past the separator
  EXPECT_EQ(Choose(), std::make_pair(1, 3));
  Keys({keys::AltLetter('h'), Ext(keys::kRight), "\r"});  // round to the first
  EXPECT_EQ(Choose(), std::make_pair(1, 1));
  Keys({keys::AltLetter('u'), Ext(keys::kUp), "\r"});  // up from the first wraps
  EXPECT_EQ(Choose(), std::make_pair(2, 13));
  Keys({keys::AltLetter('u'), Ext(keys::kEnd), Ext(keys::kHome), "\r"});
  EXPECT_EQ(Choose(), std::make_pair(2, 1));
  // An Alt letter also works while another menu is open and switches to its own menu, with the
  // cursor on the first item.
  Keys({keys::AltLetter('u'), keys::AltLetter('h'), Ext(keys::kDown), "\r"});
  EXPECT_EQ(Choose(), std::make_pair(3, 2));
}

// A notch a choosable item; the wheel stops at the ends instead of going
// round. Turns made before the menu opened are not its own.
TEST_F(MenuTest, TheWheelMovesThePullDownCursor) {
  struct Case {
    const char* what;
    std::string open;
    std::vector<int> notches;
    std::pair<int, int> chosen;
  };
  const std::vector<Case> cases = {
      {"two notches down", keys::AltLetter('u'), {2}, {2, 3}},
      {"down and back up", keys::AltLetter('u'), {1, 1, -1}, {2, 2}},
      {"up from the first stays", keys::AltLetter('u'), {-1}, {2, 1}},
      {"past the separator", keys::AltLetter('a'), {1}, {1, 3}},
      {"down past the last stays", keys::AltLetter('h'), {9}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // If these four early notches counted, the first case would end on item 7 and not on 3.
    host.Wheel(4);
    machine.InputArrived();
    Keys({c.open});
    for (int n : c.notches) host.WheelAt(at += 0.2, n);
    Keys({"\r"});
    EXPECT_EQ(Choose(), c.chosen);
  }
}

// A letter that belongs to one item chooses it without Enter, in either case: "T" works here
// although the shortcut is "t".
TEST_F(MenuTest, AccessLettersInsideAnOpenMenu) {
  Keys({keys::AltLetter('u'), "T"});
  EXPECT_EQ(Choose(), std::make_pair(2, 2));
  Keys({keys::AltLetter('u'), "r"});
  EXPECT_EQ(Choose(), std::make_pair(2, 11));
  // "F" is the letter of File Maintenance and of Config Status: it moves.
  Keys({keys::AltLetter('u'), "f", "\r"});
  EXPECT_EQ(Choose(), std::make_pair(2, 13));
  // The first "f" moves from item 1 to 13, the second comes round to 1, and Enter is still needed
  // to choose.
  Keys({keys::AltLetter('u'), "f", "f", "\r"});
  EXPECT_EQ(Choose(), std::make_pair(2, 1));
}

TEST_F(MenuTest, EscCancelsAndTheScreenComesBack) {
  PaintBackdrop();
  ShowMenuBar(tk);
  // Taken with the bar drawn, so the comparison covers both the area under the pull-down and the
  // title that was shown in the cursor colours.
  const CellArray before = screen().Cells();
  host.KeyAt(at += 0.2, keys::AltLetter('u'));
  host.KeyAt(at += 0.2, "\x1b");
  while (!host.ScriptDone()) EXPECT_NE(PollMenu(tk), "menu");
  EXPECT_EQ(MenuChoice(tk, 2), kNo);
  EXPECT_EQ(screen().Cells(), before);
  // While it was open: the title in the cursor colours, the pull-down below.
  EXPECT_EQ(SeenAttr(1, 17), 0x4E);
  EXPECT_EQ(SeenAttr(1, 18), 0x4B);
  // The box is 24 wide: 20 for the longest text, a blank on each side and the two borders. Item n
  // is on row n + 2, so the thirteen items end on row 15 and the border is on 16.
  EXPECT_EQ(Seen(2, 16, 24), "┌──────────────────────┐"_cp437);
  EXPECT_EQ(Seen(3, 16, 24), "│ File Maintenance   F │"_cp437);
  EXPECT_EQ(SeenAttr(3, 18), 0x4E);  // cursor row, its access letter
  EXPECT_EQ(SeenAttr(3, 19), 0x4B);
  EXPECT_EQ(SeenAttr(4, 18), 0x1E);
  EXPECT_EQ(Seen(16, 16, 24), "└──────────────────────┘"_cp437);
  EXPECT_EQ(SeenAttr(17, 20), kShadowAttribute);
}

TEST_F(MenuTest, SeparatorCheckMarkAndDisabledLook) {
  SetMenuItem(tk, 1, 1, kItemDisabled, "Configure Lanternkit (Setup) 1", 1);
  LayoutMenuBar(tk);
  Keys({keys::AltLetter('a'), "\x1b"});
  Drain();
  EXPECT_EQ(Seen(4, 2, 34), "├────────────────────────────────┤"_cp437);
  EXPECT_EQ(SeenAttr(3, 4), 0x18);  // disabled, no access highlight
  // Item 1 is disabled and item 2 is the separator, so the cursor opens on item 3, on row 5.
  EXPECT_EQ(SeenAttr(5, 4), 0x4B);  // the cursor skips to the first choosable
  EXPECT_EQ(SeenAttr(5, 5), 0x4E);
  Keys({keys::AltLetter('h'), "\x1b"});
  Drain();
  EXPECT_EQ(Seen(3, 27, 3), "│√M"_cp437);  // checked first item
}

TEST_F(MenuTest, MouseClickOnATitleThenOnAnItem) {
  host.Click(1, 20);
  // Row 5 less the two rows above the first item gives item 3.
  host.Click(5, 20);  // Memory Display
  EXPECT_EQ(Choose(), std::make_pair(2, 3));
}

// The button stays down from the title on, so passing over row 4 chooses nothing; the release on
// row 5 does.
TEST_F(MenuTest, MouseDragFromTitleToItem) {
  host.Mouse(1, 28, true);  // Help
  host.Mouse(4, 30, true);
  host.Mouse(5, 30, false);  // released on Command Line
  EXPECT_EQ(Choose(), std::make_pair(3, 3));
}

TEST_F(MenuTest, MouseMovesBetweenMenusAndCancelsOutside) {
  // Timed, so that the key comes after the clicks are handled.
  ClickAt(1, 3);
  // A click on another title while a menu is open goes over to that menu.
  ClickAt(1, 28);
  ClickAt(20, 60);  // outside: closes
  Keys({"x"});
  EXPECT_EQ(Drain(), "x");
  EXPECT_EQ(MenuChoice(tk, 2), kNo);
  ClickAt(1, 3);
  ClickAt(4, 10);  // the separator: nothing
  // The last argument is the right button. Afterwards the "y" comes back unused and no choice
  // waits.
  host.MouseAt(at += 0.2, 10, 10, false, true);
  host.MouseAt(at += 0.2, 10, 10, false, false);
  Keys({"y"});
  EXPECT_EQ(Drain(), "y");
  EXPECT_EQ(MenuChoice(tk, 2), kNo);
  ClickAt(1, 40);  // row 1 past the titles
  Keys({"z"});
  EXPECT_EQ(Drain(), "z");
}

TEST_F(MenuTest, MenusOffMakesEverythingInertButKeepsAWaitingChoice) {
  host.Key("f");
  PollMenu(tk);
  MenusOff(tk);
  EXPECT_EQ(MenuChoice(tk, 2), kYes);
  host.Key("t");
  host.Key(keys::AltLetter('u'));
  EXPECT_EQ(PollMenu(tk), "t");
  EXPECT_EQ(PollMenu(tk), keys::AltLetter('u'));
  EXPECT_EQ(MenuChoice(tk, 0), 2);
  EXPECT_EQ(MenuChoice(tk, 1), 1);
  host.Click(1, 20);
  host.Key("q");
  EXPECT_EQ(Drain(), "q");
  // The bindings were kept while the menus were off, so "t" works again without building anything
  // anew.
  MenusOn(tk);
  host.Key("t");
  EXPECT_EQ(PollMenu(tk), "menu");
}

// A waiting choice is dropped too, unlike with MenusOff, and the menus are left switched on.
TEST_F(MenuTest, InitMenusForgetsEverything) {
  host.Key("f");
  PollMenu(tk);
  InitMenus(tk);
  EXPECT_EQ(MenuChoice(tk, 2), kNo);
  EXPECT_TRUE(tk.menus.shortcuts.empty());
  EXPECT_TRUE(tk.menus.active);
  host.Key("f");
  EXPECT_EQ(PollMenu(tk), "f");
}

TEST_F(MenuTest, OutOfRangeItemsAreIgnored) {
  // A full copy, against which each valid slot is compared, titles included, in case a refused
  // index wrote into a neighbour.
  const MenuSystem before = tk.menus;
  SetMenuItem(tk, 0, 1, 1, "x", 1);
  SetMenuItem(tk, 11, 1, 1, "x", 1);
  SetMenuItem(tk, 1, 21, 1, "x", 1);
  SetMenuItem(tk, 1, -1, 1, "x", 1);
  for (int m = 1; m <= kMaxMenus; ++m) {
    for (int i = 0; i <= kMaxMenuItems; ++i) {
      EXPECT_EQ(tk.menus.menu[m].item[i].text, before.menu[m].item[i].text);
    }
  }
}

TEST_F(MenuTest, TitlesWiderThanTheScreenAreFatal) {
  InitMenus(tk);
  for (int m = 1; m <= 6; ++m) SetMenuItem(tk, m, 0, 1, "Title " + std::to_string(m) + "...", 1);
  LayoutMenuBar(tk);  // six slots of 12 from column 2 end at 73
  EXPECT_EQ(tk.menus.menu[6].title_col, 62);
  // Painted after the layout that fits, so the blank rows checked below can only come from the
  // fatal path clearing the screen.
  PaintBackdrop();
  // The seventh slot would take columns 74 to 85, past the 80 of the screen.
  SetMenuItem(tk, 7, 0, 1, "Title 7...", 1);
  try {
    LayoutMenuBar(tk);
    // Reached only if LayoutMenuBar returns, which would otherwise skip the check of the exit code
    // unnoticed.
    ADD_FAILURE() << "went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, kToolkitFatalExitCode);
  }
  EXPECT_EQ(Trimmed(1), "Menu bar longer than screen!  Cannot function!");
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(Trimmed(r), "") << r;
  EXPECT_EQ(host.tones().size(), 1u);
}

}  // namespace
}  // namespace lk::platform
