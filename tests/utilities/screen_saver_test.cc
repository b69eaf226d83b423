#include "utilities/screen_saver.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/core_session.h"
#include "core/main_screen.h"
#include "platform/machine/colors.h"
#include "platform/machine/keys.h"
#include "platform/machine/machine.h"
#include "system/clock.h"

namespace lk::utilities {
namespace {

using platform::kTicksPerSecond;
using platform::MakeAttributeByte;

constexpr std::string_view kProduct = "Lanternkit Package v1.0";
constexpr double kStep = 15 / kTicksPerSecond;

double Ticks(double n) { return n / kTicksPerSecond; }

struct SaverSession : testing::CoreSession {
  // The main screen as the saver finds it, the clock running or not.
  explicit SaverSession(bool clock_on = false) : CoreSession({.clock_on = clock_on}) {
    system::ConfigureClock(
        p.clock, {.hour24 = 0,
                  .seconds = 1,
                  .refresh_ticks = 9,
                  .row = 1,
                  .column = 70,
                  .attribute = system::MakeAttribute(platform::kYellow, platform::kBlue)});
    core::Redraw(p);       // switches the clock as the options say
    machine.WaitTicks(1);  // the clock draws itself
    screen().SetColor(platform::kCyan, platform::kMagenta);
    screen().Locate(12, 34);
  }

  // Runs the saver to its end; the virtual seconds it ran.
  double RunSaver() {
    const double start = host.Elapsed();
    RunScreenSaver(p);
    return host.Elapsed() - start;
  }
};

struct LineSeen {
  int row;
  std::uint8_t attr;
  std::string text;
};

TEST(ScreenSaverTest, TheLineMovesDownARowEachStepInTheRowsColour) {
  SaverSession s;
  // Watched at every tick; the step's line is taken once, when it first shows.
  std::vector<LineSeen> seen;
  std::vector<int> other_rows_with_text;
  s.machine.SetTickHandler([&] {
    const auto at = s.screen().Find(kProduct);
    if (!at || (!seen.empty() && seen.back().row == at->first)) return;
    seen.push_back({at->first, s.screen().AttrAt(at->first, 10), s.screen().RowText(at->first)});
    for (int r = 1; r <= platform::kScreenRows; ++r) {
      if (r != at->first && s.screen().RowText(r) != std::string(80, ' ')) {
        other_rows_with_text.push_back(r);
      }
    }
  });
  // A key in the 26th step is read at the start of the 27th, which draws nothing.
  s.host.KeyAt(s.host.Elapsed() + 25 * kStep + Ticks(10), "x");
  s.RunSaver();
  ASSERT_EQ(seen.size(), 26u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const int row = i < 24 ? static_cast<int>(i) + 2 : static_cast<int>(i) - 23;
    const int colour = row <= 15 ? row : row - 14;
    EXPECT_EQ(seen[i].row, row) << "step " << i + 1;
    EXPECT_EQ(seen[i].attr, MakeAttributeByte(colour, 0)) << "step " << i + 1;
    // "mm-dd-yyyy", ten blanks, the name, ten blanks, "hh:mm:ss", centred.
    const std::string& text = seen[i].text;
    EXPECT_EQ(text.substr(0, 9), std::string(9, ' '));
    EXPECT_EQ(text.substr(9, 10), "12-22-2026");
    EXPECT_EQ(text.substr(19, 43), "          Lanternkit Package v1.0          ");
    EXPECT_EQ(text[64], ':');
    EXPECT_EQ(text[67], ':');
    EXPECT_EQ(text.substr(70), std::string(10, ' '));
  }
  // Rows 16 and 25 in colours 2 and 11; 25 is followed by 1 in colour 1.
  EXPECT_EQ(seen[14].attr, MakeAttributeByte(platform::kGreen, platform::kBlack));
  EXPECT_EQ(seen[23].attr, MakeAttributeByte(platform::kLightCyan, platform::kBlack));
  EXPECT_EQ(seen[24].attr, MakeAttributeByte(platform::kBlue, platform::kBlack));
  // The time on the line is that of its step: 26 steps span about 20 seconds.
  EXPECT_NE(seen.front().text.substr(62, 8), seen.back().text.substr(62, 8));
  EXPECT_TRUE(other_rows_with_text.empty());
}

TEST(ScreenSaverTest, EveryWayOfEndingItGivesTheScreenBackUnchanged) {
  struct Case {
    const char* what;
    std::function<void(platform::HeadlessHost&, double at)> wake;
    double latest;  // the most it may take to notice, in ticks
  };
  const std::vector<Case> cases = {
      {"a key", [](auto& h, double at) { h.KeyAt(at, "a"); }, 15 + 3 + 1},
      {"an extended key", [](auto& h, double at) { h.KeyAt(at, std::string("\0;", 2)); }, 19},
      {"the mouse moved", [](auto& h, double at) { h.MouseAt(at, 13, 41); }, 9 + 1},
      {"the left button", [](auto& h, double at) { h.MouseAt(at, 13, 40, true); }, 10},
      {"the right button", [](auto& h, double at) { h.MouseAt(at, 13, 40, false, true); }, 10},
      {"a click and release",
       [](auto& h, double at) {
         h.MouseAt(at, 13, 40, true);
         h.MouseAt(at, 13, 40, false);
       },
       10},
  };
  for (const Case& c : cases) {
    for (const bool clock_on : {true, false}) {
      SaverSession s(clock_on);
      if (clock_on) {
        ASSERT_EQ(s.screen().Text(1, 72, 1), ":");
      }
      const platform::CellArray before = s.screen().Cells();
      const double wake_after = 3 * kStep + Ticks(7);
      c.wake(s.host, s.host.Elapsed() + wake_after);
      const double ran = s.RunSaver();
      EXPECT_GE(ran, wake_after) << c.what;
      EXPECT_LE(ran, wake_after + Ticks(c.latest)) << c.what;
      EXPECT_TRUE(s.screen().Cells() == before) << c.what << " clock " << clock_on;
      EXPECT_EQ(s.screen().CursorRow(), 12) << c.what;
      EXPECT_EQ(s.screen().CursorCol(), 34) << c.what;
      EXPECT_EQ(s.screen().Attribute(), MakeAttributeByte(platform::kCyan, platform::kMagenta))
          << c.what;
      // On after the saver, whatever it was; the next repaint applies ClockOn.
      EXPECT_TRUE(s.p.clock.installed) << c.what;
      EXPECT_TRUE(s.machine.MouseVisible()) << c.what;
      EXPECT_EQ(s.machine.PeekKey(), "") << c.what << ": the key is not passed on";
      EXPECT_EQ(s.p.errors.ErrorLocation, 10) << c.what;
    }
  }
}

// Within a step the key is read at tick 0, the mouse at ticks 3 and 12; a
// key read ends it 3 ticks later, a mouse seen at once. Input at every tick
// of the first steps ends it exactly where those readings fall, however long
// the machine slept before.
TEST(ScreenSaverTest, ItEndsWhereTheStepsReadingsSeeTheInput) {
  auto expected_end = [](int tick, bool key) {
    for (int step = 0;; ++step) {
      const int start = 15 * step;
      if (key && start >= tick) return start + 3;
      if (!key && start + 3 >= tick) return start + 3;
      if (!key && start + 12 >= tick) return start + 12;
    }
  };
  for (const bool key : {true, false}) {
    for (int tick = 0; tick < 40; ++tick) {
      SaverSession s;
      // Start on a tick boundary, so that the readings fall on whole ticks.
      s.host.SetTime({2026, 12, 22, 655440 / kTicksPerSecond + 1e-4});
      const double start = s.host.Elapsed();
      const double at = start + Ticks(tick + 0.5);
      if (key) {
        s.host.KeyAt(at, "k");
      } else {
        s.host.MouseAt(at, 1, 1);
      }
      s.RunSaver();
      const double ran = (s.host.Elapsed() - start) * kTicksPerSecond;
      EXPECT_NEAR(ran, expected_end(tick + 1, key), 0.01) << (key ? "key" : "mouse") << " " << tick;
    }
  }
}

TEST(ScreenSaverTest, WithoutMouseReportsOnlyAKeyEndsIt) {
  SaverSession s;
  s.host.KeyAt(s.host.Elapsed() + 100, "q");
  EXPECT_GE(s.RunSaver(), 100);
  EXPECT_EQ(s.machine.PeekKey(), "");
}

TEST(ScreenSaverTest, KeysTypedWhileItRanAreAllDiscarded) {
  SaverSession s;
  const double at = s.host.Elapsed() + 2 * kStep + Ticks(4);
  for (const char* key : {"\x1b", "\x1b", "f"}) s.host.KeyAt(at, key);
  s.RunSaver();
  EXPECT_EQ(s.machine.PeekKey(), "");
}

// Readings that nothing can have changed are slept through: with no input
// the machine wakes once a step, for the line, and not at every tick or
// reading.
TEST(ScreenSaverTest, WithoutInputItWakesOnlyForTheLine) {
  SaverSession s;
  s.host.KeyAt(s.host.Elapsed() + 20 * kStep, "x");
  const int before = s.host.presents();
  s.RunSaver();
  EXPECT_LE(s.host.presents() - before, 2 * 21);
}

// A step changes the cells of the old line and of the new one, nothing else:
// what a terminal is sent stays a few hundred bytes a step.
TEST(ScreenSaverTest, AStepChangesOnlyTheRowsOfTheOldAndTheNewLine) {
  SaverSession s;
  s.host.KeyAt(s.host.Elapsed() + 30 * kStep, "x");
  s.host.RecordFrames();
  s.RunSaver();
  const auto& frames = s.host.frames();
  ASSERT_GE(frames.size(), 28u);
  // From the second step's frame to the last one before the screen comes back.
  for (std::size_t i = 2; i + 1 < frames.size(); ++i) {
    std::set<int> rows;
    for (std::size_t cell = 0; cell < frames[i].cells.size(); ++cell) {
      if (frames[i].cells[cell] != frames[i - 1].cells[cell]) {
        rows.insert(static_cast<int>(cell) / platform::kScreenCols + 1);
      }
    }
    EXPECT_LE(rows.size(), 2u) << "frame " << i;
  }
}

// The whole program: the saver as the main loop starts it.
struct SaverInTheLoop : testing::CoreSession {
  SaverInTheLoop() : CoreSession({.saver_minutes = 1, .clock_on = false}) {
    p.actions.run_screen_saver = [this](core::Program& prog) {
      started.push_back(host.Elapsed());
      RunScreenSaver(prog);
      ended.push_back(host.Elapsed());
    };
  }
  std::vector<double> started;
  std::vector<double> ended;
};

TEST(ScreenSaverTest, AKeyThatEndsItHasNoMeaningOnTheMainScreen) {
  for (const std::string& key :
       std::vector<std::string>{"t", "s", "\x1b", platform::keys::FunctionKey(10)}) {
    SaverInTheLoop s;
    s.host.KeyAt(70, key);
    s.host.KeyAt(80, "\x1b");
    EXPECT_EQ(s.Run(), 0);
    ASSERT_EQ(s.started.size(), 1u);
    EXPECT_NEAR(s.started[0], 60, 0.5);
    EXPECT_EQ(s.Actions(), std::vector<std::string>{"exit screen"}) << key;
    EXPECT_GE(s.host.Elapsed(), 80) << key;
  }
}

// With ClockOn clear the clock comes on after the saver, as after the shell,
// and goes again when an action repaints the main screen.
TEST(ScreenSaverTest, TheClockShowsAfterTheSaverUntilTheNextRepaint) {
  SaverInTheLoop s;
  s.host.RecordFrames();
  s.host.KeyAt(70, "x");
  s.host.KeyAt(75, "t");  // toggles the sound, and repaints
  s.host.KeyAt(80, "\x1b");
  s.Run();
  ASSERT_EQ(s.ended.size(), 1u);
  const auto clock_shown_at = [&](double at) {
    const platform::HeadlessHost::Frame* shown = nullptr;
    for (const auto& f : s.host.frames()) {
      if (f.at <= at) shown = &f;
    }
    return shown != nullptr && shown->cells[72 - 1].ch == ':';
  };
  EXPECT_FALSE(clock_shown_at(50));
  EXPECT_TRUE(clock_shown_at(72));
  EXPECT_TRUE(clock_shown_at(74.9));
  EXPECT_FALSE(clock_shown_at(77));
}

TEST(ScreenSaverTest, AClickThatEndsItOnTheMenuBarOpensNoMenu) {
  SaverInTheLoop s;
  s.ClickAt(70, 1, 4);     // on "Applications"
  s.host.KeyAt(71, "\r");  // would choose its first item, the node setup
  s.host.KeyAt(80, "\x1b");
  s.Run();
  EXPECT_EQ(s.started.size(), 1u);
  EXPECT_EQ(s.Actions(), std::vector<std::string>{"exit screen"});
}

TEST(ScreenSaverTest, OnTheHotCornerItStartsAgainThreeTicksAfterEveryWakeUp) {
  SaverInTheLoop s;
  s.host.MouseAt(1, 25, 1);
  for (double at : {5.0, 10.0, 15.0}) s.host.KeyAt(at, "x");
  s.host.MouseAt(20, 12, 40);
  s.host.KeyAt(30, "\x1b");
  s.Run();
  ASSERT_EQ(s.started.size(), 4u);  // woken three times by keys, then by leaving
  EXPECT_NEAR(s.started[0], 1, 0.1);
  // Three ticks of waiting, and up to two more that the main loop's first
  // empty mouse readings of a tick idle.
  for (std::size_t i = 1; i < s.started.size(); ++i) {
    EXPECT_GE(s.started[i] - s.ended[i - 1], Ticks(3) - 0.001) << i;
    EXPECT_LE(s.started[i] - s.ended[i - 1], Ticks(5) + 0.001) << i;
  }
  EXPECT_NEAR(s.ended[3], 20, Ticks(10));
  // Moved away, it waits for the idle time again.
  EXPECT_EQ(s.Actions(), std::vector<std::string>{"exit screen"});
}

}  // namespace
}  // namespace lk::utilities
