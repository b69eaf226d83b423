#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include "platform/machine/headless_host.h"
#include "platform/machine/keys.h"

namespace lk::platform {
namespace {

struct MachineTest : ::testing::Test {
  HeadlessHost host{{2026, 12, 22, 10 * 3600.0}};
  Machine machine{host};
};

TEST(TickTest, CountFollowsTheBiosDefinition) {
  EXPECT_EQ(TickCountAt(0), 0u);
  EXPECT_EQ(TickCountAt(1.0), 18u);
  EXPECT_EQ(TickCountAt(3600.0), 65543u);
  EXPECT_EQ(TickCountAt(86399.999), kTicksPerDay - 1);
}

TEST_F(MachineTest, WaitTicksWaitsForThatManyChanges) {
  const std::uint32_t start = machine.Ticks();
  machine.WaitTicks(18);
  EXPECT_EQ(machine.Ticks() - start, 18u);
  machine.WaitTicks(0);
  EXPECT_EQ(machine.Ticks() - start, 18u);
}

TEST_F(MachineTest, WithoutATickHandlerAWaitWakesOnlyForInput) {
  const int before = host.presents();
  machine.WaitTicks(15);
  EXPECT_LE(host.presents() - before, 2);
  // Input that comes meanwhile is kept, and the wait goes on to its end.
  host.KeyAt(host.Elapsed() + 0.1, "k");
  const std::uint32_t start = machine.Ticks();
  machine.WaitTicks(15);
  EXPECT_EQ(machine.Ticks() - start, 15u);
  EXPECT_EQ(machine.InKey(), "k");
}

TEST_F(MachineTest, AWaitUntilInputEndsAtTheInputWithTheTicksSoFar) {
  int changes = -1;
  EXPECT_EQ(machine.WaitTicksUntilInput(5, changes), Machine::WaitEnd::kTicks);
  EXPECT_EQ(changes, 5);
  const std::uint32_t start = machine.Ticks();
  host.KeyAt(host.Elapsed() + 7.5 / kTicksPerSecond, "k");
  EXPECT_EQ(machine.WaitTicksUntilInput(15, changes), Machine::WaitEnd::kInputWithinTick);
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(machine.Ticks() - start, 7u);
  EXPECT_EQ(machine.PeekKey(), "k");
}

TEST_F(MachineTest, TickHandlerRunsOncePerTick) {
  int calls = 0;
  machine.SetTickHandler([&] { ++calls; });
  machine.WaitTicks(9);
  EXPECT_EQ(calls, 9);
}

TEST_F(MachineTest, KeysArriveInOrderAndPeekDoesNotTake) {
  host.Key("a");
  host.Key(keys::FunctionKey(1));
  EXPECT_EQ(machine.PeekKey(), "a");
  EXPECT_EQ(machine.InKey(), "a");
  EXPECT_EQ(machine.InKey(), keys::Extended(59));
  EXPECT_EQ(machine.InKey(), "");
}

TEST_F(MachineTest, EmptyPollsIdleOnlyWhenRepeatedWithinATick) {
  const double start = host.Elapsed();
  EXPECT_EQ(machine.InKey(), "");
  EXPECT_EQ(host.Elapsed(), start);  // the first empty poll of a tick returns at once
  EXPECT_EQ(machine.InKey(), "");
  EXPECT_GT(host.Elapsed(), start);  // the second idles to the next tick
  EXPECT_LT(host.Elapsed(), start + 0.06);
}

TEST_F(MachineTest, TimedKeyArrivesWhenTheClockGetsThere) {
  host.KeyAt(5.0, "x");
  EXPECT_TRUE(machine.WaitSecondsOrKey(10));
  EXPECT_NEAR(host.Elapsed(), 5.0, 0.06);
  EXPECT_EQ(machine.InKey(), "x");
}

TEST_F(MachineTest, WaitSecondsOrKeyTimesOutWithoutInput) {
  EXPECT_FALSE(machine.WaitSecondsOrKey(10));
  EXPECT_NEAR(host.Elapsed(), 10.0, 0.06);
}

TEST_F(MachineTest, QuickClickIsSeenAsPressThenRelease) {
  host.Click(25, 11);
  MouseState m = machine.PollMouse();
  EXPECT_TRUE(m.left);
  EXPECT_EQ(m.row, 25);
  m = machine.PollMouse();
  EXPECT_FALSE(m.left);
  EXPECT_EQ(m.col, 11);
}

// The keys waiting when a child program gets the terminal were typed for it;
// keys typed once the program has the terminal back are its own.
TEST_F(MachineTest, KeysWaitingAtAHandOverAreDropped) {
  host.KeyAt(0.5, "a");
  host.KeyAt(0.5, "b");
  ASSERT_TRUE(machine.WaitSecondsOrKey(1));  // both read in one go
  machine.ReleaseTerminal();
  machine.ReclaimTerminal();
  host.Key("c");
  EXPECT_EQ(machine.InKey(), "c");
  EXPECT_EQ(machine.InKey(), "");
}

TEST_F(MachineTest, MouseStartsAtTheCentreReleased) {
  const MouseState m = machine.PollMouse();
  EXPECT_EQ(m, (MouseState{13, 40, false, false}));
}

TEST_F(MachineTest, TonesAreRecordedAndTakeTheirTime) {
  machine.Tone(1000, 2);
  machine.Tone(300, 1);
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[0].hertz, 1000);
  EXPECT_NEAR(host.tones()[0].seconds, 2 / kTicksPerSecond, 1e-9);
  EXPECT_NEAR(host.Elapsed(), 3 / kTicksPerSecond, 0.001);
}

TEST_F(MachineTest, DateAndTimeTextsFollowTheClockAcrossMidnight) {
  host.SetTime({2026, 12, 31, 86399.5});
  EXPECT_EQ(machine.DateText(), "12-31-2026");
  EXPECT_EQ(machine.TimeText(), "23:59:59");
  machine.WaitSeconds(1);
  EXPECT_EQ(machine.DateText(), "01-01-2027");
  EXPECT_EQ(machine.TimeText(), "00:00:00");
}

TEST_F(MachineTest, ScriptExhaustionEndsAnEndlessWait) {
  host.SetIdleLimit(60);
  EXPECT_THROW(machine.WaitSeconds(120), HeadlessIdle);
}

}  // namespace
}  // namespace lk::platform
