/*
 * Runs ShowExitScreen to its end in a headless session, then reads what it left behind. The call
 * ends by throwing ProgramExit, so each test takes that exception first and checks the screen and
 * the session afterwards. One test follows the whole screen with the clock running; the other puts
 * padded text in the library to check the centring.
 */
#include "screens/exit_screen.h"

#include <gtest/gtest.h>

#include "core/core_session.h"
#include "system/clock.h"

namespace lk::core {
namespace {

using platform::MakeAttributeByte;

TEST(ExitScreenTest, TopBarFarewellLinesAndTheEnd) {
  testing::CoreSession s;
  system::ConfigureClock(s.p.clock, {.column = 70, .attribute = 30});
  system::SwitchClock(s.p.clock, 1);
  // Gives row 20 something to lose, so the blank row expected below shows that the old screen was
  // cleared.
  s.screen().PutText(20, 1, "left from before", 7);
  const std::uint32_t start = s.machine.Ticks();
  // Stays -1 if ShowExitScreen returns instead of throwing, which then fails the check for 0.
  int code = -1;
  try {
    ShowExitScreen(s.p);
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s.machine.Ticks() - start, 9u);
  EXPECT_FALSE(s.p.clock.installed);
  platform::Screen& sc = s.screen();
  EXPECT_EQ(sc.Text(1, 1, 30), "    Line 1 Lanternkit Line 3  ");
  EXPECT_EQ(sc.AttrAt(1, 1), MakeAttributeByte(platform::kLightCyan, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(1, 5), MakeAttributeByte(platform::kLightCyan, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(1, 12), MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(1, 23), MakeAttributeByte(platform::kLightCyan, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(1, 80), MakeAttributeByte(platform::kLightCyan, platform::kBlue));
  for (const ExitLine& l : kExitLines) {
    const std::string text = testing::TestLine(l.text_line);
    const int col = (80 - static_cast<int>(text.size())) / 2 + 1;
    EXPECT_EQ(sc.Text(l.row, col, static_cast<int>(text.size())), text) << l.row;
    EXPECT_EQ(sc.AttrAt(l.row, col), MakeAttributeByte(platform::kBrightWhite, platform::kBlack))
        << l.row;
  }
  EXPECT_EQ(sc.RowText(20), std::string(80, ' '));
  EXPECT_EQ(sc.AttrAt(20, 1), MakeAttributeByte(platform::kWhite, platform::kBlack));
  EXPECT_EQ(sc.CursorRow(), 23);
  EXPECT_EQ(sc.CursorCol(), 1);
  EXPECT_EQ(sc.TextAreaTop(), 2);
  EXPECT_EQ(sc.TextAreaBottom(), 25);
  EXPECT_EQ(sc.Attribute(), MakeAttributeByte(platform::kBrightWhite, platform::kBlack));
  EXPECT_FALSE(s.files.IsOpen(kTextLibraryChannel));
  EXPECT_EQ(s.p.errors.ErrorLocation, 3);
}

TEST(ExitScreenTest, FarewellLinesAreTrimmedBeforeCentring) {
  testing::CoreSession s;
  s.c.Write("LK/Lantkit.dat", testing::LibraryImage(600, [](int n) {
              return n == 16 ? "\t   Thanks   " : testing::TestLine(n);
            }));
  EXPECT_THROW(ShowExitScreen(s.p), platform::ProgramExit);
  // Only the 6 characters left after trimming count: (80 - 6) / 2 + 1 = 38.
  EXPECT_EQ(s.screen().Text(3, 38, 6), "Thanks");
}

}  // namespace
}  // namespace lk::core
