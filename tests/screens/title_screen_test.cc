/*
 * Paints the title screen over a headless session and reads back the title bar, the desktop, the
 * banner and the status bar. The fixture first writes a text library with box lines of its own, so
 * the tests can tell which banner rows come from the library and which the program makes itself.
 * The last test paints twice with different options to see the clock follow them.
 */
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include "core/core_session.h"
#include "platform/machine/cp437.h"

namespace lk::core {
namespace {

using platform::MakeAttributeByte;
using platform::operator""_cp437;

// At namespace scope: clang 14 crashes on these literals inside a braced list.
constexpr std::string_view kBannerRow11 = "█           Lanternkit  Package           █"_cp437;
// Rows 11 and 12 are expected with this text although the test library holds nothing like it, so
// the program must supply them itself.
constexpr std::string_view kBannerRow12 = "█         Version 1.0    03/06/94         █"_cp437;

struct TitleScreenTest : ::testing::Test {
  explicit TitleScreenTest(testing::OptionsSetup o = {}) : s(o) {
    // Leading blanks of the box lines are the library's; the screen drops them.
    s.c.Write("LK/Lantkit.dat", testing::LibraryImage(600, [](int n) {
                return n >= 204 && n <= 209 ? "   Box " + std::to_string(n) : testing::TestLine(n);
              }));
  }
  testing::CoreSession s;
};

TEST_F(TitleScreenTest, TitleBarDesktopAndStatusBar) {
  PaintTitleScreen(s.p);
  platform::Screen& sc = s.screen();
  EXPECT_EQ(sc.Text(1, 10, 23), "Lanternkit Package v1.0");
  EXPECT_EQ(sc.AttrAt(1, 10), MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
  EXPECT_EQ(sc.Text(1, 45, 17), "December 22, 2026");
  EXPECT_EQ(sc.AttrAt(1, 1), MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
  EXPECT_EQ(sc.RowText(25), std::string(80, ' '));
  EXPECT_EQ(sc.AttrAt(25, 80), MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
  for (int row : {2, 8, 17, 24}) {
    EXPECT_EQ(sc.RowText(row), std::string(80, ' ')) << row;
    // Blank text alone would not show the desktop's colour, so the attribute is checked as well.
    EXPECT_EQ(sc.AttrAt(row, 1), MakeAttributeByte(platform::kBlack, platform::kBlack)) << row;
  }
  // Column 19 is the last one before the banner, so this catches a banner that starts too far
  // left.
  EXPECT_EQ(sc.AttrAt(9, 19), MakeAttributeByte(platform::kBlack, platform::kBlack));
  EXPECT_EQ(s.p.errors.ErrorLocation, 4);
}

TEST_F(TitleScreenTest, BannerRowsFromColumn20) {
  PaintTitleScreen(s.p);
  platform::Screen& sc = s.screen();
  const std::vector<std::pair<int, std::string>> rows = {
      {9, "Box 204"},
      {10, "Box 205"},
      {11, std::string(kBannerRow11)},
      {12, std::string(kBannerRow12)},
      {15, "Box 208"},
      {16, "Box 209"},
  };
  for (const auto& [row, text] : rows) {
    // Compares only as many cells as the text has. "Box 204" must start right at the banner
    // column, which fails if the leading blanks are kept.
    EXPECT_EQ(sc.Text(row, kBannerColumn, static_cast<int>(text.size())), text) << row;
    EXPECT_EQ(sc.AttrAt(row, kBannerColumn), MakeAttributeByte(platform::kWhite, platform::kBlue))
        << row;
  }
  for (int row : {13, 14}) {
    const std::string text = sc.Text(row, kBannerColumn, kBannerWidth);
    // 0xDB is the full block of code page 437. Finding it at both ends shows that the row fills
    // the banner's exact width.
    EXPECT_EQ(text.front(), '\xdb') << row;
    EXPECT_EQ(text.back(), '\xdb') << row;
    EXPECT_EQ(sc.AttrAt(row, kBannerColumn + kBannerWidth - 1),
              MakeAttributeByte(platform::kWhite, platform::kBlue));
  }
}

TEST_F(TitleScreenTest, ClockSwitchedAsTheOptionsSay) {
  PaintTitleScreen(s.p);
  EXPECT_TRUE(s.p.clock.installed);
  // Nothing but the file changes between the two paints, so the clock can only go off if painting
  // reads the options again.
  s.c.Write("LK/Lantkit.opt", testing::OptionsImage({.clock_on = false}));
  PaintTitleScreen(s.p);
  EXPECT_FALSE(s.p.clock.installed);
}

}  // namespace
}  // namespace lk::core
