/*
 * Checks that building the menus carries the menu table into the toolkit unchanged, with each
 * shortcut bound once, and that the bar and an open pull-down are painted in the right colours.
 * Each test gets a new session from the fixture and calls BuildMenus before it looks at the
 * toolkit. The painting test also polls the menu through scripted keys and keeps a copy of the
 * screen while the pull-down is open.
 */
#include "core/menus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

#include "core/core_session.h"
#include "platform/machine/colors.h"
#include "platform/machine/keys.h"
#include "platform/machine/screen.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {
namespace {

struct MenusTest : ::testing::Test {
  testing::CoreSession s;
  platform::MenuSystem& menus() { return s.toolkit.menus; }
};

TEST_F(MenusTest, TheToolkitHoldsTheTreeAsTheTableGivesIt) {
  BuildMenus(s.p);
  for (const MenuItem& e : kMenuItems) {
    const platform::MenuItem& item = menus().menu[e.menu].item[e.item];
    SCOPED_TRACE(std::string(e.text));
    EXPECT_TRUE(item.defined);
    EXPECT_EQ(item.text, e.text);
    EXPECT_EQ(item.state, e.state);
    EXPECT_EQ(item.access_pos, e.access_pos);
  }
  // Left behind by the build itself, since nothing else has run on this session.
  EXPECT_EQ(s.p.errors.ErrorLocation, 12);
}

TEST_F(MenusTest, TheIrregularEntriesAreKept) {
  BuildMenus(s.p);
  const platform::MenuItem& clock = menus().menu[2].item[11];
  // The letter printed at the end is not the one that works: the text shows L, while the access
  // letter is the "r" of "Hour".
  EXPECT_EQ(clock.text, "12/24 Hour Clock   L");
  EXPECT_EQ(clock.AccessLetter(), 'r');
  EXPECT_EQ(menus().menu[3].item[1].state, platform::kItemChecked);
  EXPECT_EQ(menus().menu[2].item[8].AccessLetter(), 'n');
  EXPECT_EQ(menus().menu[2].item[13].AccessLetter(), 'f');
  EXPECT_TRUE(menus().menu[1].item[2].Separator());
}

TEST_F(MenusTest, NineteenShortcutKeysEachBoundOnceEvenWhenBuiltAgain) {
  BuildMenus(s.p);
  // The second build must replace the bindings and not add to them, or there would be 38.
  BuildMenus(s.p);
  ASSERT_EQ(menus().shortcuts.size(), 19u);
  std::set<std::string> keys;
  for (const platform::ShortcutKey& k : menus().shortcuts) keys.insert(k.key);
  // A set drops duplicates, so 19 entries here mean that no key is bound twice.
  EXPECT_EQ(keys.size(), 19u);
  for (const MenuItem& e : kMenuItems) {
    if (e.key.empty()) continue;
    SCOPED_TRACE(std::string(e.key));
    bool bound = false;
    for (const platform::ShortcutKey& k : menus().shortcuts) {
      bound = bound || (k.key == e.key && k.menu == e.menu && k.item == e.item);
    }
    EXPECT_TRUE(bound);
  }
  EXPECT_EQ(keys.count(platform::keys::FunctionKey(4)), 0u);
  EXPECT_EQ(keys.count("l"), 0u);
  EXPECT_EQ(keys.count("F"), 0u);
}

// The bar and an open pull-down as they are painted: white on blue with
// yellow access letters, the open title and the cursor row light cyan on red
// with a yellow letter, a disabled item grey; the titles stand left of the
// date, which starts at column 45.
TEST_F(MenusTest, ColoursAndLayout) {
  BuildMenus(s.p);
  // Comes after the build, which gives each item the state from the table and would undo the
  // change.
  platform::SetMenuItem(s.toolkit, 2, 4, platform::kItemDisabled, "Shell to DOS       S", 1);
  platform::ShowMenuBar(s.toolkit);
  EXPECT_EQ(s.screen().Text(1, 1, 31), "  Applications  Utilities  Help");
  for (int m = 1; m <= 3; ++m) {
    EXPECT_LT(menus().menu[m].title_col + menus().menu[m].title_width, 45) << m;
  }
  platform::CellArray open{};
  s.machine.SetTickHandler([&] {
    // The pull-down is recognised by its first item's text. The copy is renewed at each tick while
    // that shows, so it ends as the last view before the escape closes the menu.
    if (s.screen().Find("File Maintenance")) open = s.screen().Cells();
  });
  s.host.KeyAt(0.2, platform::keys::AltLetter('u'));
  s.host.KeyAt(0.6, "\x1b");
  while (!s.host.ScriptDone() || s.machine.KeyWaiting()) platform::PollMenu(s.toolkit);
  // The live screen no longer shows the pull-down once polling is over, so the copy is put into a
  // separate screen to be searched.
  platform::Screen seen;
  seen.Restore(open);
  const auto attr = [&seen](std::string_view text, int offset) {
    const auto at = seen.Find(text);
    // A text that is not found gives 0, which none of the expected attributes equals, as they all
    // have a blue or red background.
    return at ? seen.AttrAt(at->first, at->second + offset) : std::uint8_t{0};
  };
  const std::uint8_t bar = platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlue);
  const std::uint8_t bar_letter = platform::MakeAttributeByte(platform::kYellow, platform::kBlue);
  const std::uint8_t cursor = platform::MakeAttributeByte(platform::kLightCyan, platform::kRed);
  const std::uint8_t cursor_letter = platform::MakeAttributeByte(platform::kYellow, platform::kRed);
  struct Cell {
    const char* what;
    std::string_view text;
    // Counted from the start of the text: in these rows 0 is the access letter and 1 the plain
    // letter next to it.
    int offset;
    std::uint8_t attr;
  };
  const Cell cells[] = {
      {"a closed title's access letter", "Applications", 0, bar_letter},
      {"a closed title", "Applications", 1, bar},
      {"the open title's access letter", "Utilities", 0, cursor_letter},
      {"the open title", "Utilities", 1, cursor},
      {"the cursor row's access letter", "File Maintenance", 0, cursor_letter},
      {"the cursor row", "File Maintenance", 1, cursor},
      {"an item's access letter", "Toggle Sound", 0, bar_letter},
      {"an item", "Toggle Sound", 1, bar},
      {"a disabled item", "Shell to DOS", 1,
       platform::MakeAttributeByte(platform::kGrey, platform::kBlue)},
  };
  for (const Cell& c : cells) EXPECT_EQ(attr(c.text, c.offset), c.attr) << c.what;
}

}  // namespace
}  // namespace lk::core
