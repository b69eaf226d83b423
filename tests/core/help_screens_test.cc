#include "core/help_screens.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/mouse_sample.h"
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
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
      // erased.
      text.erase(text.find_last_not_of(' ') + 1);
      const std::optional<int> n = LineNumber(text);
      if (!n) continue;
      // Rows count from 1, so a first_row of 0 means that no numbered line has been met yet.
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
      // Takes one view per page, in the second half of its second: with two pages seen, the next
      // is taken just after 2.5 s, before the key at 2.9 s turns the page. A page that goes by
      // unsampled stops the list there, because the whole second no longer equals seen.size().
      if (page == seen.size() && t - static_cast<double>(page) > 0.5) seen.push_back(Look(h));
    });
    ShowHelpScreen(s.p, h);
    // The handler refers to locals of this call, so it must be gone before they are.
    s.machine.SetTickHandler(nullptr);
    return seen;
  }

  // Sends the keys a second apart (from 0.9 s) and notes, between them, what
  // the window showed and the page number on its bottom frame.
  std::vector<std::pair<PageView, std::string>> Walk(const HelpScreen& h,
                                                     const std::vector<std::string>& keys) {
    std::vector<std::pair<PageView, std::string>> seen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      s.host.KeyAt(static_cast<double>(i) + 0.9, keys[i]);
    }
    s.machine.SetTickHandler([&] {
      const double t = s.host.Elapsed();
      const auto step = static_cast<std::size_t>(t);
      if (step != seen.size() || t - static_cast<double>(step) < 0.5) return;
      std::string frame = s.screen().Text(h.row2 + 1, h.col1, h.col2 - h.col1 + 1);
      const std::size_t from = frame.find_first_not_of("\xC4");
      frame = from == std::string::npos
                  ? ""
                  : frame.substr(from, frame.find_last_not_of("\xC4") - from + 1);
      seen.emplace_back(Look(h), frame);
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

// PgUp and Backspace turn back, PgDn, Space, Enter (and any other key) turn
// on; a page that follows on looks the same reached either way, and the
// bottom frame tells which page of how many shows.
TEST_F(HelpScreensTest, PagesTurnBackAndForthAndShowTheirNumber) {
  const std::string pgup = platform::keys::Extended(platform::keys::kPgUp);
  const std::string pgdn = platform::keys::Extended(platform::keys::kPgDn);
  const std::string bs(1, platform::keys::kBackspace);
  const PageView p1{294, 2, 309, 17}, p2{310, 1, 327, 18}, p3{336, 1, 353, 18}, p6{386, 2, 402, 18},
      p7{403, 5, 416, 18};
  const std::vector<std::string> keys = {pgdn, " ",  pgup, bs,   bs,   "\r", "x",
                                         pgdn, pgdn, pgdn, pgdn, pgup, pgdn, pgdn};
  const std::vector<std::pair<PageView, std::string>> expected = {
      {p1, " 1/7 "},
      {p2, " 2/7 "},
      {p3, " 3/7 "},
      {p2, " 2/7 "},
      {p1, " 1/7 "},
      {p1, " 1/7 "},  // Backspace on the first page stays there
      {p2, " 2/7 "},
      {p3, " 3/7 "},
      {{355, 1, 372, 18}, " 4/7 "},
      {{372, 2, 386, 16}, " 5/7 "},
      {p6, " 6/7 "},
      {p7, " 7/7 "},
      {p6, " 6/7 "},
      {p7, " 7/7 "}};
  EXPECT_EQ(Walk(kMenuHelpWindow, keys), expected);
  EXPECT_EQ(platform::CurrentWindow(s.toolkit), 0) << "PgDn on the last page closes";
}

TEST_F(HelpScreensTest, HotKeysHelpIsOnePage) {
  EXPECT_EQ(Pages(kHotKeysWindow), (std::vector<PageView>{{272, 2, 288, 18}}));
}

TEST_F(HelpScreensTest, AboutPagesOfElevenLinesScrollByOne) {
  // A page starting on row 1 instead of 2 has used the whole window: 255 to 265 are eleven lines
  // on rows 1 to 11.
  const std::vector<PageView> expected = {{217, 2, 226, 11}, {227, 2, 231, 6},  {232, 2, 237, 7},
                                          {238, 2, 244, 8},  {245, 2, 249, 6},  {250, 2, 254, 6},
                                          {255, 1, 265, 11}, {570, 1, 580, 11}, {582, 1, 592, 11}};
  EXPECT_EQ(Pages(kAboutWindow), expected);
}

TEST_F(HelpScreensTest, WindowFrameAndCentredTitle) {
  std::string top;
  std::uint8_t inside = 0, frame = 0;
  s.machine.SetTickHandler([&] {
    // Each tick overwrites these samples, so the last tick before the help returns is the one that
    // counts.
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
        // The saved cells are one flat array of 80 per row, so row 2, column 1 is index 80.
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

// The first library line the window shows, noted at 0.5 s, 1.5 s, 2.5 s ...
struct PageWatch {
  std::vector<int> first_lines;
  // The handler keeps a pointer to this watch and a reference to the session, so both must outlive
  // it; the HelpScreen is copied.
  void Attach(testing::CoreSession& s, const HelpScreen& h) {
    s.machine.SetTickHandler([this, &s, h] {
      const double t = s.host.Elapsed();
      if (t - static_cast<double>(first_lines.size()) < 0.5) return;
      int line = 0;
      for (int row = h.row1; row <= h.row2 && line == 0; ++row) {
        line = LineNumber(s.screen().Text(row, h.col1, 10)).value_or(0);
      }
      first_lines.push_back(line);
    });
  }
};

TEST_F(HelpScreensTest, AButtonHeldFromTheOpeningClickLeavesTheFirstPage) {
  // The click that opened the help was read by its opener and is still down.
  s.host.Mouse(25, 11, true, false);
  // Reading the press here makes the button already known as down when the help opens.
  SampleMouse(s.toolkit);
  s.host.MouseAt(1.2, 25, 11, false, false);  // let go after more than a second
  s.host.MouseAt(2.2, 12, 40, true, false);   // a new click, held half a second
  s.host.MouseAt(2.7, 12, 40, false, false);
  s.host.KeyAt(3.7, "\x1b");
  PageWatch watch;
  watch.Attach(s, kMenuHelpWindow);
  ShowMenuHelp(s.p);
  s.machine.SetTickHandler(nullptr);
  EXPECT_EQ(watch.first_lines, (std::vector<int>{294, 294, 310, 310}));
  EXPECT_EQ(platform::CurrentWindow(s.toolkit), 0);
}

TEST_F(HelpScreensTest, HoldingTheLeftButtonTurnsOnePage) {
  s.host.MouseAt(0.2, 12, 40, true, false);  // pressed on page 1 and held
  s.host.KeyAt(2.7, "\x1b");
  PageWatch watch;
  watch.Attach(s, kMenuHelpWindow);
  ShowMenuHelp(s.p);
  s.machine.SetTickHandler(nullptr);
  EXPECT_EQ(watch.first_lines, (std::vector<int>{310, 310, 310}));
}

TEST_F(HelpScreensTest, TheOnePageHelpStaysUntilANewClick) {
  s.host.Mouse(25, 31, true, false);
  SampleMouse(s.toolkit);
  s.host.MouseAt(0.8, 25, 31, false, false);
  s.host.MouseAt(1.7, 12, 40, true, false);
  s.host.MouseAt(1.8, 12, 40, false, false);
  PageWatch watch;
  watch.Attach(s, kHotKeysWindow);
  ShowHotKeysHelp(s.p);
  s.machine.SetTickHandler(nullptr);
  EXPECT_EQ(watch.first_lines, (std::vector<int>{272, 272}));
  // The new press at 1.7 s closes the help, not the release of the old one at 0.8 s.
  EXPECT_NEAR(s.host.Elapsed(), 1.7, 0.15);
}

}  // namespace
}  // namespace lk::core
