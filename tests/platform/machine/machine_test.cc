#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

TEST(TickTest, ChangesBetweenTwoReadings) {
  struct Case {
    std::uint32_t before, after, changes;
  };
  const Case cases[] = {
      {100, 100, 0},
      {100, 109, 9},
      {kTicksPerDay - 1, 0, 1},  // midnight
      {kTicksPerDay - 3, 5, 8},  // a sleep over midnight
      {65543, 100, 1},           // the clock set back an hour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicksBetween(c.before, c.after), c.changes) << c.before << " " << c.after;
  }
}

TEST(TickTest, TicksPastMidnightStartTheNextDay) {
  EXPECT_EQ(TickHolding(1.0), 18u);
  EXPECT_EQ(TickHolding(kSecondsPerDay), kTicksPerDay);
  EXPECT_EQ(TickHolding(kSecondsPerDay + 1.0), kTicksPerDay + 18);
  EXPECT_DOUBLE_EQ(TickStart(kTicksPerDay), kSecondsPerDay);
  EXPECT_DOUBLE_EQ(TickStart(kTicksPerDay + 18), kSecondsPerDay + 18 / kTicksPerSecond);
  // The last tick of a day lasts until midnight, longer than the others.
  EXPECT_EQ(TickHolding(kSecondsPerDay - 0.01), kTicksPerDay - 1);
  EXPECT_LT(TickStart(kTicksPerDay - 1) + 1 / kTicksPerSecond, kSecondsPerDay);
}

// A handler that has work every `every` ticks, as the clock has, and counts
// the calls it got.
struct CountingHandler {
  CountingHandler(Machine& m, std::uint32_t ticks) : every(ticks) {
    m.SetTickHandler([this] { Tick(); }, [this] { return countdown; });
  }
  void Tick() {
    ++calls;
    if (--countdown == 0) {
      ++works;
      countdown = every;
    }
  }
  std::uint32_t every;
  std::uint32_t countdown = 1;
  int calls = 0;
  int works = 0;
};

TEST_F(MachineTest, WaitsSleepFromOneHandlerWorkToTheNext) {
  CountingHandler handler(machine, 9);
  const std::uint32_t start = machine.Ticks();
  const int sleeps = host.sleeps();
  machine.WaitTicks(90);
  EXPECT_EQ(machine.Ticks() - start, 90u);
  EXPECT_EQ(handler.calls, 90);  // every tick counted, though not woken for
  EXPECT_EQ(handler.works, 10);
  EXPECT_EQ(host.sleeps() - sleeps, 11);  // the first work is due at once
  machine.WaitSeconds(10);
  EXPECT_EQ(handler.calls, static_cast<int>(machine.Ticks() - start));
  EXPECT_EQ(handler.works, 10 + (handler.calls - 90 + 8) / 9);
  EXPECT_LE(host.sleeps() - sleeps, handler.works + 2);  // and once at the end
}

TEST_F(MachineTest, WaitsWithoutAHandlerSleepInOneGo) {
  const int sleeps = host.sleeps();
  machine.WaitTicks(18);
  EXPECT_EQ(host.sleeps() - sleeps, 1);
  machine.WaitSeconds(5);
  EXPECT_EQ(host.sleeps() - sleeps, 2);
  machine.WaitSeconds(25);  // a wall-clock look at least every 10 seconds
  EXPECT_EQ(host.sleeps() - sleeps, 5);
}

TEST_F(MachineTest, AMachineThatCannotSleepThroughTicksWakesForEachOne) {
  machine.SleepThroughTicks(false);
  const int sleeps = host.sleeps();
  machine.WaitTicks(18);
  EXPECT_EQ(host.sleeps() - sleeps, 18);
}

TEST(MachineMidnightTest, WaitTicksCountsTheTicksOverMidnight) {
  HeadlessHost host({2026, 12, 31, 86399.9});
  Machine machine(host);
  CountingHandler handler(machine, 4);
  machine.WaitTicks(10);
  EXPECT_EQ(handler.calls, 10);
  EXPECT_EQ(handler.works, 3);
  EXPECT_EQ(machine.DateText(), "01-01-2027");
  // The day's last tick lasts until midnight: one change there, nine after.
  EXPECT_EQ(machine.Ticks(), 9u);
}

TEST_F(MachineTest, AnIdleUnderAWakeHintSleepsToTheHintedTick) {
  const double now = machine.SecondsSinceMidnight();
  const int sleeps = host.sleeps();
  {
    WakeHint hint(machine, now + 30);
    while (machine.SecondsSinceMidnight() < now + 30) EXPECT_EQ(machine.InKey(), "");
  }
  // Ten seconds at most at a time, to the start of the tick that holds the
  // moment, then the tick in which it has come.
  EXPECT_EQ(host.sleeps() - sleeps, 4);
  EXPECT_LT(machine.SecondsSinceMidnight(), now + 30 + 1 / kTicksPerSecond);
  // Outside the scope an idle lasts a tick again.
  const double before = host.Elapsed();
  EXPECT_EQ(machine.InKey(), "");
  EXPECT_EQ(machine.InKey(), "");
  EXPECT_LT(host.Elapsed() - before, 1.01 / kTicksPerSecond);
}

TEST_F(MachineTest, AWakeHintNeverSleepsPastTheHandlersWork) {
  CountingHandler handler(machine, 9);
  machine.WaitTicks(1);  // the first work, due at once
  const double now = machine.SecondsSinceMidnight();
  const std::uint32_t start = machine.Ticks();
  WakeHint hint(machine, now + 300);
  // The poll in the scope rests at once, though it is the first of its tick.
  machine.InKey();
  EXPECT_EQ(machine.Ticks() - start, 9u);
  EXPECT_EQ(handler.works, 2);
  EXPECT_EQ(handler.calls, 10);
}

TEST_F(MachineTest, AWakeHintGivesWayToInput) {
  struct Case {
    const char* name;
    std::function<void(HeadlessHost&)> input;
  };
  const std::vector<Case> cases = {
      {"a key", [](HeadlessHost& h) { h.Key("a"); }},
      {"a button pressed", [](HeadlessHost& h) { h.Mouse(5, 5, true); }},
      {"a movement", [](HeadlessHost& h) { h.Mouse(5, 5); }},
  };
  for (const Case& c : cases) {
    HeadlessHost h;
    Machine m(h);
    m.PollMouse();  // this tick's first empty poll
    c.input(h);     // arrives with the next poll
    WakeHint hint(m, m.SecondsSinceMidnight() + 300);
    // The key waits unread, the button stays down, the movement may have
    // changed what the loop decides: none of the polls may sleep long.
    m.PollMouse();
    m.PollMouse();
    EXPECT_LT(h.Elapsed(), 1.01 / kTicksPerSecond) << c.name;
  }
}

TEST_F(MachineTest, AnEndlessHintedIdleStillEndsTheScript) {
  host.SetIdleLimit(60);
  WakeHint hint(machine, kSecondsPerDay);
  EXPECT_THROW(while (true) machine.InKey(), HeadlessIdle);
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

// A loop that takes a key and then reads the mouse before it acts on the key
// (the viewer does) must not lose a tick there.
TEST_F(MachineTest, APollAfterAKeyWasTakenGoesOnWithoutIdling) {
  EXPECT_EQ(machine.InKey(), "");
  machine.PollMouse();  // this tick's empty polls of both kinds
  host.Key("x");
  EXPECT_EQ(machine.InKey(), "x");
  const double before = host.Elapsed();
  machine.PollMouse();
  EXPECT_EQ(host.Elapsed(), before);
  machine.PollMouse();  // nothing taken since: this one idles
  EXPECT_GT(host.Elapsed(), before);
}

// A pass that reads the mouse, takes a key, and reads the mouse again (the
// main loop) goes through typed-ahead keys as fast as it takes them; one
// that leaves a waiting key unread still idles, and does not spin.
TEST_F(MachineTest, TypedAheadKeysAreTakenWithoutIdling) {
  constexpr int kKeys = 200;
  for (int i = 0; i < kKeys; ++i) host.Key("k");
  machine.PollMouse();
  machine.InKey();  // the first key lets the rest arrive
  const double start = host.Elapsed();
  int taken = 0;
  while (taken < kKeys - 1) {
    machine.PollMouse();
    if (!machine.InKey().empty()) ++taken;
    machine.PollMouse();
  }
  EXPECT_EQ(host.Elapsed(), start);
  host.Key("waiting");
  machine.PollMouse();  // the key arrives
  const double before = host.Elapsed();
  for (int i = 0; i < 4; ++i) machine.PollMouse();
  EXPECT_GT(host.Elapsed(), before);
  EXPECT_EQ(machine.InKey(), "waiting");
}

TEST_F(MachineTest, AStepWaitEndsAfterTheStepInWhichInputCame) {
  constexpr double kTick = 1 / kTicksPerSecond;
  struct Case {
    const char* name;
    double input_after_ticks;  // from the start of the wait; < 0: none
    int most;
    int steps;  // waited, in steps of 3 ticks
  };
  const Case cases[] = {
      {"no input: all steps", -1, 5, 5},       {"input in the first step", 1.5, 5, 1},
      {"input in the fourth tick", 3.5, 5, 2}, {"input in the eighth tick", 7.2, 5, 3},
      {"input after the last step", 20, 5, 5},
  };
  for (const Case& c : cases) {
    HeadlessHost h;
    Machine m(h);
    // From the start of a tick, so that the input's tick is known.
    m.WaitTicks(1);
    const double start = TickStart(TickHolding(m.SecondsSinceMidnight()));
    if (c.input_after_ticks >= 0) h.MouseAt(start - 36000 + c.input_after_ticks * kTick, 4, 4);
    h.KeyAt(h.Elapsed() + 100, "end");
    const std::uint32_t ticks = m.Ticks();
    EXPECT_EQ(m.WaitStepsUntilInput(3, c.most), c.steps) << c.name;
    EXPECT_EQ(m.Ticks() - ticks, static_cast<std::uint32_t>(3 * c.steps)) << c.name;
  }
}

TEST_F(MachineTest, AStepWaitLeavesAQueuedButtonChangeToTheNextStep) {
  host.Click(5, 5);
  EXPECT_TRUE(machine.PollMouse().left);  // the release stays queued
  const std::uint32_t ticks = machine.Ticks();
  host.KeyAt(100, "end");
  EXPECT_EQ(machine.WaitStepsUntilInput(2, 9), 1);
  EXPECT_EQ(machine.Ticks() - ticks, 2u);
  EXPECT_FALSE(machine.PollMouse().left);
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

// A press and the drag after it can arrive in one read (a quick hand, or one
// packet over ssh): the press keeps the cell it was made on, and the drag
// comes after it, as later movements of a read merge into one.
TEST_F(MachineTest, APressReadTogetherWithTheDragAfterItKeepsItsCell) {
  host.MouseAt(0.1, 1, 16, true);
  host.MouseAt(0.1, 2, 17, true);
  host.MouseAt(0.1, 4, 17, true);
  host.MouseAt(0.1, 4, 17, false);
  host.KeyAt(0.1, "x");  // the wait ends on a key, with the mouse read with it
  ASSERT_TRUE(machine.WaitSecondsOrKey(1));
  EXPECT_EQ(machine.PollMouse(), (MouseState{1, 16, true, false}));
  EXPECT_EQ(machine.PollMouse(), (MouseState{4, 17, true, false}));
  EXPECT_EQ(machine.PollMouse(), (MouseState{4, 17, false, false}));
  EXPECT_EQ(machine.PollMouse(), (MouseState{4, 17, false, false}));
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

TEST_F(MachineTest, DateAndTimeTextsPadEveryFieldToItsWidth) {
  struct Case {
    WallTime at;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {{1987, 2, 5, 3725.9}, "02-05-1987", "01:02:05"},
      {{12026, 10, 9, 45296}, "10-09-2026", "12:34:56"},
  };
  for (const Case& c : cases) {
    host.SetTime(c.at);
    EXPECT_EQ(machine.DateText(), c.date);
    EXPECT_EQ(machine.TimeText(), c.time);
  }
}

TEST_F(MachineTest, ScriptExhaustionEndsAnEndlessWait) {
  host.SetIdleLimit(60);
  EXPECT_THROW(machine.WaitSeconds(120), HeadlessIdle);
}

}  // namespace
}  // namespace lk::platform
