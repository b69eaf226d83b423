#include "core/help_screens.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/core_session.h"
#include "platform/machine/keys.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {
namespace {

// What one page shows: the first and last library line visible inside the
// window and the inner rows they stand on.
struct PageView {
  int first_line, first_row, last_line, last_row;
  friend bool operator==(const PageView&, const PageView&) = default;
};

std::ostream& operator<<(std::ostream& os, const PageView& v) {
  return os << v.first_line << "@" << v.first_row << ".." << v.last_line << "@" << v.last_row;
}

std::optional<int> LineNumber(const std::string& text) {
  if (text.rfind("Line ", 0) != 0) return std::nullopt;
  return std::stoi(text.substr(5));
}

struct HelpScreensTest : ::testing::Test {
  testing::CoreSession s;
  HelpScreensTest() { s.p.SoundOn = false; }

  PageView Look(const HelpScreen& h) {
    PageView v{0, 0, 0, 0};
    for (int row = 1; row <= h.row2 - h.row1 + 1; ++row) {
      std::string text = s.screen().Text(h.row1 + row - 1, h.col1, h.col2 - h.col1 + 1);
      text.erase(text.find_last_not_of(' ') + 1);
      const std::optional<int> n = LineNumber(text);
      if (!n) continue;
      if (v.first_row == 0) v = {*n, row, *n, row};
      v.last_line = *n;
      v.last_row = row;
    }
    return v;
  }

  // Turns every page with a key a second apart (page i shows from i - 0.1 to
  // i + 0.9 seconds) and notes what each showed while its prompt waited.
  std::vector<PageView> Pages(const HelpScreen& h) {
    std::vector<PageView> seen;
    for (std::size_t i = 0; i < h.pages.size(); ++i) {
      s.host.KeyAt(static_cast<double>(i) + 0.9, "\r");
    }
    s.machine.SetTickHandler([&] {
      const double t = s.host.Elapsed();
      const auto page = static_cast<std::size_t>(t);
      if (page == seen.size() && t - static_cast<double>(page) > 0.5) seen.push_back(Look(h));
    });
    ShowHelpScreen(s.p, h);
    s.machine.SetTickHandler(nullptr);
    return seen;
  }
};

TEST_F(HelpScreensTest, MenuHelpPagesOverlapAndScrollAsPrinted) {
  const std::vector<PageView> expected = {{294, 2, 309, 17}, {310, 1, 327, 18}, {336, 1, 353, 18},
                                          {355, 1, 372, 18}, {372, 2, 386, 16}, {386, 2, 402, 18},
                                          {403, 5, 416, 18}};
  EXPECT_EQ(Pages(kMenuHelpWindow), expected);
}

TEST_F(HelpScreensTest, HotKeysHelpIsOnePage) {
  EXPECT_EQ(Pages(kHotKeysWindow), (std::vector<PageView>{{272, 2, 288, 18}}));
}

TEST_F(HelpScreensTest, AboutPagesOfElevenLinesScrollByOne) {
  const std::vector<PageView> expected = {{217, 2, 226, 11}, {227, 2, 231, 6},  {232, 2, 237, 7},
                                          {238, 2, 244, 8},  {245, 2, 249, 6},  {250, 2, 254, 6},
                                          {255, 1, 265, 11}, {570, 1, 580, 11}, {582, 1, 592, 11}};
  EXPECT_EQ(Pages(kAboutWindow), expected);
}

TEST_F(HelpScreensTest, WindowFrameAndCentredTitle) {
  std::string top;
  std::uint8_t inside = 0, frame = 0;
  s.machine.SetTickHandler([&] {
    top = s.screen().RowText(3);
    inside = s.screen().AttrAt(5, 3);
    frame = s.screen().AttrAt(3, 2);
  });
  s.host.KeyAt(0.5, "\x1b");
  ShowMenuHelp(s.p);
  s.machine.SetTickHandler(nullptr);
  const std::size_t at = top.find("Line 292 ");
  ASSERT_NE(at, std::string::npos) << top;
  // Centred over the 75 inner columns 3..77.
  EXPECT_NEAR(static_cast<double>(at) + 1 + 4.5, 40.0, 1.0);
  EXPECT_EQ(inside, platform::MakeAttributeByte(platform::kBlack, platform::kWhite));
  EXPECT_EQ(frame, platform::MakeAttributeByte(platform::kRed, platform::kWhite));
}

TEST_F(HelpScreensTest, EscOrRightButtonClosesAtOnceAndGivesTheScreenBack) {
  for (int right : {0, 1}) {
    testing::CoreSession fresh;
    fresh.p.SoundOn = false;
    fresh.screen().PutText(10, 10, "under the window", 7);
    const platform::CellArray before = fresh.screen().Cells();
    if (right) {
      fresh.host.MouseAt(0.3, 12, 40, false, true);
    } else {
      fresh.host.KeyAt(0.3, "\x1b");
    }
    ShowMenuHelp(fresh.p);
    EXPECT_LT(fresh.host.Elapsed(), 1.0) << right;
    EXPECT_EQ(platform::CurrentWindow(fresh.toolkit), 0) << right;
    for (int row = 2; row <= 24; ++row) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(fresh.screen().At(row, col), before[(row - 1) * 80 + col - 1])
            << right << " " << row << "," << col;
      }
    }
  }
}

TEST_F(HelpScreensTest, EachLeftClickTurnsOnePageAndTheLastCloses) {
  for (int i = 0; i < 7; ++i) {
    s.host.MouseAt(0.5 + i, 12, 40, true, false);
    s.host.MouseAt(0.5 + i, 12, 40, false, false);
  }
  ShowMenuHelp(s.p);
  EXPECT_EQ(platform::CurrentWindow(s.toolkit), 0);
  EXPECT_GT(s.host.Elapsed(), 6.5);  // it took all seven clicks
}

TEST_F(HelpScreensTest, HoldingTheLeftButtonFlipsThroughEveryPage) {
  s.host.MouseAt(0.5, 12, 40, true, false);
  ShowMenuHelp(s.p);
  EXPECT_EQ(platform::CurrentWindow(s.toolkit), 0);
  EXPECT_LT(s.host.Elapsed(), 1.0);
}

}  // namespace
}  // namespace lk::core
