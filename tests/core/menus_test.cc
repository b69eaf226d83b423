/*
 * Builds the pull-down menus from the table kMenuItems and checks what the toolkit then holds. The
 * table is the reference: the tests walk it and look up each entry by its menu and item number,
 * then check the shortcuts in both directions, those that must be bound and those that must not.
 */
#include "core/menus.h"

#include <gtest/gtest.h>

#include <set>

#include "core/core_session.h"
#include "platform/machine/keys.h"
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
  EXPECT_EQ(s.p.errors.ErrorLocation, 12);
}

TEST_F(MenusTest, TheIrregularEntriesAreKept) {
  BuildMenus(s.p);
  const platform::MenuItem& clock = menus().menu[2].item[11];
  EXPECT_EQ(clock.text, "12/24 Hour Clock   L");
  // The access letter need not be the first one: here it is the r that ends "Hour".
  EXPECT_EQ(clock.AccessLetter(), 'r');
  EXPECT_EQ(menus().menu[3].item[1].state, platform::kItemChecked);
  EXPECT_EQ(menus().menu[2].item[8].AccessLetter(), 'n');
  EXPECT_EQ(menus().menu[2].item[13].AccessLetter(), 'f');
  EXPECT_TRUE(menus().menu[1].item[2].Separator());
}

TEST_F(MenusTest, NineteenShortcutKeysEachBoundOnceEvenWhenBuiltAgain) {
  BuildMenus(s.p);
  // The second build must replace the shortcuts, not append to them, or there would be 38.
  BuildMenus(s.p);
  ASSERT_EQ(menus().shortcuts.size(), 19u);
  // A set drops duplicates, so 19 entries here prove 19 different keys.
  std::set<std::string> keys;
  for (const platform::ShortcutKey& k : menus().shortcuts) keys.insert(k.key);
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
  // Keys compare by exact case: the clock entry shows a capital L, and the small l must stay
  // unbound.
  EXPECT_EQ(keys.count("l"), 0u);
  EXPECT_EQ(keys.count("F"), 0u);
}

TEST_F(MenusTest, ColoursAndLayout) {
  BuildMenus(s.p);
  const platform::MenuColors& c = menus().colors;
  EXPECT_EQ(c.fore, 15);
  EXPECT_EQ(c.back, 1);
  EXPECT_EQ(c.highlight, 14);
  EXPECT_EQ(c.disabled_fore, 8);
  EXPECT_EQ(c.cursor_fore, 11);
  EXPECT_EQ(c.cursor_back, 4);
  EXPECT_EQ(c.cursor_highlight, 14);
  // Laid out: the three titles from the left, before the date at column 45.
  for (int m = 1; m <= 3; ++m) {
    EXPECT_GT(menus().menu[m].title_col, 0);
    // A sum below 45 means that a title ends at column 43 at the latest, so a blank is left before
    // the date.
    EXPECT_LT(menus().menu[m].title_col + menus().menu[m].title_width, 45);
  }
}

}  // namespace
}  // namespace lk::core
