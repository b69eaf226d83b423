/*
 * Checks the menu bar clock by what it leaves on a headless screen: the text and attribute of its
 * cells, and the virtual time that passes meanwhile. A test sets the time of day, configures the
 * clock, switches it on, then either calls ClockTick by hand or lets WaitTicks or InKey run the
 * machine's ticks. The order matters: the place is taken over at switch-on, and switching on twice
 * changes nothing, so loops that show the clock end each round by switching it off. WaitTicks and
 * MakeAttribute get small tests of their own at the end.
 */
#include "system/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/machine.h"
#include "support/headless_program.h"

namespace lk::system {
namespace {

// Half-ticks in an hour, a minute and a second, as the clock counts them.
constexpr std::uint32_t kH = 32771, kM = 546, kS = 9;

class ClockTest : public ::testing::Test {
 protected:
  // Puts the virtual time of day on the given tick count.
  void SetTicks(std::uint32_t ticks) {
    // The added half puts the time in the middle of the wanted tick, so that rounding on the way
    // to seconds and back cannot end on the tick before.
    h.host.SetTime({2026, 12, 22, (ticks + 0.5) / platform::kTicksPerSecond});
    ASSERT_EQ(h.machine.Ticks(), ticks);
  }
  // One half-tick is two ticks: 14 * kH is 458794 half-ticks and puts the machine on tick 917588.
  void SetHalfTicks(std::uint32_t half_ticks) { SetTicks(2 * half_ticks); }

  // Configures as the program does, switches on and lets one tick draw.
  std::string Show(bool hour24, bool seconds) {
    // Needs the clock switched off beforehand, or the switch-on does nothing. The result is ten
    // cells wide in every format, so a shorter one comes back with whatever stands to its right.
    ConfigureMenuBarClock(h.p.clock, hour24, seconds);
    SwitchClock(h.p.clock, 1);
    ClockTick(h.p.clock);
    return h.screen().Text(1, 70, 10);
  }

  testing::HeadlessProgram h;
};

TEST_F(ClockTest, FourFormatsOfTheSameAfternoonTime) {
  struct Case {
    bool hour24, seconds;
    const char* shown;  // the ten cells from column 70
  };
  const Case cases[] = {
      {false, true, " 2:05:09pm"},
      {false, false, " 2:05pm   "},
      {true, true, "14:05:09  "},
      {true, false, "14:05     "},
  };
  for (const Case& c : cases) {
    SetHalfTicks(14 * kH + 5 * kM + 9 * kS);
    // The blanks expected after a short format come from this fill: "14:05" takes only 5 of the 10
    // cells compared. Attribute 7 differs from the clock's, so the check below shows that the
    // clock set its own.
    h.screen().Fill(1, 1, 1, 80, ' ', 7);
    EXPECT_EQ(Show(c.hour24, c.seconds), c.shown) << c.hour24 << c.seconds;
    EXPECT_EQ(h.screen().AttrAt(1, 70), MakeAttribute(platform::kYellow, platform::kBlue));
    SwitchClock(h.p.clock, 0);
  }
}

TEST_F(ClockTest, HoursAroundMidnightAndNoon) {
  struct Case {
    std::uint32_t half_ticks;
    const char* twelve;
    const char* twenty_four;
  };
  // The expected texts follow from taking off the hours first: 59 * kM + 59 * kS is 32745, less
  // than kH, so the hour is 0, 32745 / 546 gives 59 minutes and the remaining 531 / 9 gives 59
  // seconds. In 5 * kM + 540 the rest is 540 / 9 = 60 seconds, hence minute 6. 60 * kM is 32760,
  // 11 short of kH, and still has to show as one o'clock.
  const Case cases[] = {
      {0, "12:00:00am", " 0:00:00"},
      {59 * kM + 59 * kS, "12:59:59am", " 0:59:59"},
      {kH, " 1:00:00am", " 1:00:00"},
      {11 * kH + 59 * kM, "11:59:00am", "11:59:00"},
      {12 * kH, "12:00:00pm", "12:00:00"},
      {12 * kH + 59 * kM, "12:59:00pm", "12:59:00"},
      {13 * kH, " 1:00:00pm", "13:00:00"},
      {23 * kH + 59 * kM + 59 * kS, "11:59:59pm", "23:59:59"},
      // Sixty seconds' worth carries into the minutes, sixty minutes into
      // the hours, and hour 24 (the last half-ticks of the day) is midnight.
      {5 * kM + 540, "12:06:00am", " 0:06:00"},
      {60 * kM, " 1:00:00am", " 1:00:00"},
      {(platform::kTicksPerDay - 1) / 2, "12:00:01am", " 0:00:01"},
  };
  for (const Case& c : cases) {
    SetHalfTicks(c.half_ticks);
    EXPECT_EQ(Show(false, true), c.twelve) << c.half_ticks;
    SwitchClock(h.p.clock, 0);
    EXPECT_EQ(Show(true, true).substr(0, 8), c.twenty_four) << c.half_ticks;
    SwitchClock(h.p.clock, 0);
  }
}

TEST_F(ClockTest, WritesOnlyItsOwnCellsInItsAttribute) {
  SetHalfTicks(14 * kH);
  // The clock writes neither an x nor attribute 0x47 here, so a stray write shows up in any cell,
  // by its character or its colour.
  h.screen().Fill(1, 1, 25, 80, 'x', 0x47);
  const platform::CellArray before = h.screen().Cells();
  Show(true, false);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool clock_cell = row == 1 && col >= 70 && col < 75;
      const platform::Cell cell = h.screen().At(row, col);
      if (clock_cell) {
        EXPECT_EQ(cell.attr, 0x1E) << col;
      } else {
        EXPECT_EQ(cell, before[static_cast<std::size_t>((row - 1) * 80 + col - 1)])
            << row << "," << col;
      }
    }
  }
  EXPECT_EQ(h.screen().Text(1, 70, 5), "14:00");
}

TEST_F(ClockTest, ChangingTheFormatThroughOffAndOnLeavesNoStaleCharacters) {
  SetHalfTicks(14 * kH + 5 * kM + 9 * kS);
  EXPECT_EQ(Show(false, true), " 2:05:09pm");
  SwitchClock(h.p.clock, 0);
  // Switching off blanks the full width of the old text. Otherwise the five cells of "14:05" would
  // leave ":09pm" standing behind them.
  EXPECT_EQ(h.screen().Text(1, 70, 10), std::string(10, ' '));
  EXPECT_EQ(Show(true, false), "14:05     ");
}

TEST_F(ClockTest, AFormatWithSecondsAfterOneWithoutShowsBothColons) {
  SetHalfTicks(14 * kH + 5 * kM + 9 * kS);
  // Column 75 holds the p of "pm" here but the second colon in both formats with seconds, so that
  // cell has to be written anew after the change.
  EXPECT_EQ(Show(false, false), " 2:05pm   ");
  SwitchClock(h.p.clock, 0);
  EXPECT_EQ(Show(false, true), " 2:05:09pm");
  SwitchClock(h.p.clock, 0);
  EXPECT_EQ(Show(true, true), "14:05:09  ");
}

TEST_F(ClockTest, RefreshIsClampedAndZeroMeansNine) {
  struct Case {
    int given;
    int refresh;
  };
  // Only 0 stands for 9 ticks, about half a second. 256 and 300 stop at 255, and -1 ends there
  // too, not at 1.
  const Case cases[] = {{0, 9}, {1, 1}, {255, 255}, {256, 255}, {300, 255}, {-1, 255}};
  for (const Case& c : cases) {
    ConfigureClock(h.p.clock,
                   {.seconds = 1, .refresh_ticks = c.given, .column = 70, .attribute = 30});
    EXPECT_EQ(h.p.clock.refresh, c.refresh) << c.given;
  }
}

TEST_F(ClockTest, RedrawsOnTheFirstTickAndThenEveryRefreshTicks) {
  SetHalfTicks(14 * kH);
  ConfigureClock(h.p.clock,
                 {.hour24 = 1, .seconds = 0, .refresh_ticks = 3, .column = 70, .attribute = 30});
  SwitchClock(h.p.clock, 1);
  ClockTick(h.p.clock);
  EXPECT_EQ(h.screen().Text(1, 70, 5), "14:00");
  // The x cells tell which tick draws: with a refresh of 3 the second and third ticks leave them
  // alone and the fourth draws again, although the text is the same 14:00.
  h.screen().PutText(1, 70, "xxxxx", 7);
  ClockTick(h.p.clock);
  ClockTick(h.p.clock);
  EXPECT_EQ(h.screen().Text(1, 70, 5), "xxxxx");
  ClockTick(h.p.clock);
  EXPECT_EQ(h.screen().Text(1, 70, 5), "14:00");
}

TEST_F(ClockTest, RunsOnTheMachinesTicksOnlyWhileSwitchedOn) {
  SetHalfTicks(9 * kH);
  ConfigureClock(h.p.clock, {.hour24 = 1, .seconds = 1, .column = 70, .attribute = 30});
  SwitchClock(h.p.clock, 1);
  // The test makes no ClockTick call here, so the text can appear only if the machine's own tick
  // reaches the clock.
  WaitTicks(h.p.clock, 1);
  EXPECT_EQ(h.screen().Text(1, 70, 5), " 9:00");
  SwitchClock(h.p.clock, 0);
  h.screen().PutText(1, 70, "xxxxx", 7);
  WaitTicks(h.p.clock, 20);
  EXPECT_EQ(h.screen().Text(1, 70, 5), "xxxxx");
}

TEST_F(ClockTest, SwitchingTwiceTheSameWayDoesNothingMore) {
  SetHalfTicks(9 * kH);
  ConfigureClock(h.p.clock, {.hour24 = 1, .seconds = 0, .column = 70, .attribute = 30});
  SwitchClock(h.p.clock, 1);
  ConfigureClock(h.p.clock, {.hour24 = 1,
                             .seconds = 0,
                             .column = 10,
                             .attribute = 30});  // the place counts from the next switch-on
  SwitchClock(h.p.clock, 1);
  ClockTick(h.p.clock);
  EXPECT_EQ(h.screen().Text(1, 70, 5), " 9:00");
  EXPECT_EQ(h.screen().Text(1, 10, 5), "     ");

  SwitchClock(h.p.clock, 0);
  h.screen().PutText(1, 70, "xxxxx", 7);
  // A switch-off that took effect would blank these cells; the surviving x characters show that
  // the second one leaves the screen alone.
  SwitchClock(h.p.clock, 0);
  EXPECT_EQ(h.screen().Text(1, 70, 5), "xxxxx");
}

TEST_F(ClockTest, ColumnZeroPlacesTheClockAgainstTheRightEdge) {
  SetHalfTicks(9 * kH);
  // Without a column the place follows from the width of the text: 80 - 5 = 75, so the five
  // characters fill columns 75 to 79.
  ConfigureClock(h.p.clock, {.hour24 = 1, .seconds = 0, .row = 3, .attribute = 30});
  SwitchClock(h.p.clock, 1);
  ClockTick(h.p.clock);
  EXPECT_EQ(h.screen().Text(3, 75, 5), " 9:00");
  SwitchClock(h.p.clock, 0);
  ConfigureClock(h.p.clock,
                 {.seconds = 0, .row = 0, .attribute = 30});  // no row and no column: row 1
  EXPECT_EQ(h.p.clock.row, 1);
}

// An idle machine under a far wake hint, as the main screen rests: it wakes
// only for redraws that change what the clock shows.
TEST_F(ClockTest, AnIdleMachineWakesOnlyWhenTheShownTimeChanges) {
  struct Case {
    bool seconds;
    int most_sleeps;  // in 120 seconds
  };
  // The limits are 120 one-second sleeps plus 2 to spare, and 120 / 10 = 12 looks plus 2 changes
  // of the minute.
  const Case cases[] = {
      {true, 122},  // once a second
      {false, 14},  // once a minute, and the machine's look every 10 seconds
  };
  for (const Case& c : cases) {
    SetHalfTicks(9 * kH + 30 * kM);
    ConfigureClock(h.p.clock, {.hour24 = 1, .seconds = c.seconds, .column = 70, .attribute = 30});
    SwitchClock(h.p.clock, 1);
    const double start = h.host.Elapsed();
    const int sleeps = h.host.sleeps();
    std::string last = h.screen().Text(1, 70, 8);
    int changes = 0;
    while (h.host.Elapsed() < start + 120) {
      // The hint lies 600 seconds ahead, so it cannot itself end a sleep within the 120 seconds.
      // It has to be a named object: a temporary would be gone before InKey runs.
      const platform::WakeHint hint(h.machine, h.machine.SecondsSinceMidnight() + 600);
      h.machine.InKey();
      const std::string shown = h.screen().Text(1, 70, 8);
      if (shown != last) ++changes;
      last = shown;
    }
    EXPECT_LE(h.host.sleeps() - sleeps, c.most_sleeps) << c.seconds;
    // Few sleeps alone would also fit a clock that misses changes, so the text must have changed
    // about as often as the time did.
    EXPECT_GE(changes, c.seconds ? 118 : 2) << c.seconds;
    SwitchClock(h.p.clock, 0);
  }
}

TEST_F(ClockTest, CellsWrittenOverAreRedrawnAtTheNextRedrawEvenInAnIdleMachine) {
  SetHalfTicks(9 * kH);
  ConfigureClock(h.p.clock, {.hour24 = 1, .seconds = 0, .column = 70, .attribute = 30});
  SwitchClock(h.p.clock, 1);
  WaitTicks(h.p.clock, 1);
  ASSERT_EQ(h.screen().Text(1, 70, 5), " 9:00");
  h.screen().PutText(1, 70, "xxxxx", 7);
  // The time shown changes in a minute; the cells are put back at the next
  // redraw all the same.
  const std::uint32_t start = h.machine.Ticks();
  // Read before InKey, which lets the ticks run on. The single InKey call must then last exactly
  // this many ticks, in spite of the far hint.
  const std::uint32_t redraw = h.p.clock.countdown;
  const platform::WakeHint hint(h.machine, h.machine.SecondsSinceMidnight() + 600);
  h.machine.InKey();
  EXPECT_EQ(h.machine.Ticks() - start, redraw);
  EXPECT_EQ(h.screen().Text(1, 70, 5), " 9:00");
}

TEST(WaitTicksTest, CountsChangesOfTheTickCount) {
  testing::HeadlessProgram h;
  WaitTicks(h.p.clock, 0);
  EXPECT_EQ(h.host.Elapsed(), 0);
  WaitTicks(h.p.clock, 18);
  // The wait may begin anywhere within a tick, so the first change can come early: 18 changes take
  // more than 17 full ticks and at most 18, with a millisecond to spare.
  EXPECT_GT(h.host.Elapsed(), 17 / platform::kTicksPerSecond);
  EXPECT_LE(h.host.Elapsed(), 18 / platform::kTicksPerSecond + 1e-3);
}

TEST(MakeAttributeTest, ComposesForegroundBackgroundAndBlink) {
  // The background counts 16 times: yellow 14 + blue 1 * 16 = 30. A foreground of 16 or more sets
  // the blink bit instead: 16 + 4 on white gives 4 + 7 * 16 + 128 = 0xF4.
  EXPECT_EQ(MakeAttribute(platform::kYellow, platform::kBlue), 30);
  EXPECT_EQ(MakeAttribute(platform::kBrightWhite, platform::kRed), 0x4F);
  EXPECT_EQ(MakeAttribute(platform::kBlack, platform::kWhite), 0x70);
  EXPECT_EQ(MakeAttribute(16 + 4, platform::kWhite), 0xF4);
  EXPECT_EQ(MakeAttribute(31, platform::kBlack), 0x8F);
}

}  // namespace
}  // namespace lk::system
