/*
 * Checks the two prompts of the bottom row: PressAnyKey, which counts and ends by itself, and
 * WaitForPageKey, which returns an answer. Input is scheduled on the headless host in virtual
 * seconds before the call, because the prompt does not return until it has ended; the time that
 * passed then shows what ended it. Both prompts go through the same held-button cases, each in a
 * session of its own.
 */
#include "screens/status_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/mouse_sample.h"
#include "core/core_session.h"
#include "files/options_file.h"
#include "platform/machine/keys.h"

namespace lk::core {
namespace {

struct StatusPromptsTest : ::testing::Test {
  testing::CoreSession s;
  // Sound is off here so that a test that wants a beep has to bring it back itself.
  StatusPromptsTest() { s.p.SoundOn = false; }
  std::uint32_t TicksSince(std::uint32_t start) { return s.machine.Ticks() - start; }
};

TEST_F(StatusPromptsTest, PressAnyKeyWithoutInputCountsToFiveIn90Ticks) {
  std::set<std::string> counts;
  std::string prompt;
  // The prompt is wiped before PressAnyKey returns, so it can only be read from inside the wait,
  // at each tick. The set folds the many ticks of one count into a single entry.
  s.machine.SetTickHandler([&] {
    counts.insert(s.screen().Text(25, 1, 3));
    prompt = s.screen().Text(25, 29, 23);
  });
  const std::uint32_t start = s.machine.Ticks();
  PressAnyKey(s.p);
  // The handler holds references to locals of this test, while the machine belongs to the fixture
  // and outlives them.
  s.machine.SetTickHandler(nullptr);
  // Five counts of 18 ticks each.
  EXPECT_EQ(TicksSince(start), 90u);
  EXPECT_EQ(counts, (std::set<std::string>{" 1 ", " 2 ", " 3 ", " 4 ", " 5 "}));
  EXPECT_EQ(prompt, "Press a key to continue");
  EXPECT_EQ(s.screen().RowText(25), std::string(80, ' '));
  EXPECT_EQ(s.screen().AttrAt(25, 1),
            platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
}

TEST_F(StatusPromptsTest, PressAnyKeyTakesAKeyAtTheNextCount) {
  s.host.KeyAt(0.5, "x");  // during the first count of 18 ticks
  const std::uint32_t start = s.machine.Ticks();
  PressAnyKey(s.p);
  // The key comes at about tick 9 but is not looked at until the count ends at tick 18; the prompt
  // then takes 2 ticks more to return.
  EXPECT_EQ(TicksSince(start), 18u + 2u);
  EXPECT_FALSE(s.machine.KeyWaiting());
}

TEST_F(StatusPromptsTest, PressAnyKeyEndsOnAButtonChange) {
  s.host.MouseAt(0.5, 13, 40, true);
  const std::uint32_t start = s.machine.Ticks();
  PressAnyKey(s.p);
  // Half a second is about 9 ticks. The upper limit of 12 lies well before the end of the count at
  // 18, so a button must be noticed within a count, unlike a key.
  EXPECT_GE(TicksSince(start), 9u);
  EXPECT_LE(TicksSince(start), 12u);
}

TEST_F(StatusPromptsTest, PressAnyKeyBeeps) {
  // Loading the options also undoes the fixture's silence, without which no tone would be
  // recorded.
  config::LoadOptions(s.p);  // the tone of the options, 440 Hz
  s.host.Key("x");
  PressAnyKey(s.p);
  ASSERT_EQ(s.host.tones().size(), 1u);
  EXPECT_EQ(s.host.tones()[0].hertz, 440);
}

struct PageKeyCase {
  const char* name;
  std::function<void(platform::HeadlessHost&)> input;
  PageAnswer answer;
};

TEST_F(StatusPromptsTest, PageKeyAnswers) {
  const std::vector<PageKeyCase> cases = {
      {"Esc", [](auto& h) { h.KeyAt(0.3, "\x1b"); }, kLeaveHelp},
      {"a letter", [](auto& h) { h.KeyAt(0.3, "q"); }, kNextPage},
      {"Enter", [](auto& h) { h.KeyAt(0.3, "\r"); }, kNextPage},
      {"F1", [](auto& h) { h.KeyAt(0.3, platform::keys::FunctionKey(1)); }, kNextPage},
      {"left button", [](auto& h) { h.MouseAt(0.3, 13, 40, true, false); }, kNextPage},
      {"right button", [](auto& h) { h.MouseAt(0.3, 13, 40, false, true); }, kLeaveHelp},
  };
  for (const PageKeyCase& c : cases) {
    // A new session for each case starts the clock at zero again, so the 0.3 seconds hold and no
    // input is left over from the case before.
    testing::CoreSession fresh;
    c.input(fresh.host);
    EXPECT_EQ(WaitForPageKey(fresh.p), c.answer) << c.name;
  }
}

TEST_F(StatusPromptsTest, PageKeyShowsLine215AndKeepsIt) {
  s.host.KeyAt(0.3, "q");
  WaitForPageKey(s.p);
  // Unlike PressAnyKey, this prompt leaves its text on the row. Eight characters centred in 80
  // columns start at (80 - 8) / 2 + 1 = 37.
  EXPECT_EQ(s.screen().Text(25, 37, 8), "Line 215");
  EXPECT_EQ(s.screen().AttrAt(25, 1),
            platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
}

// What the mouse did before a prompt starts, what comes during it, and when
// the prompt must answer. "Taken" presses were read by whoever opened the
// screen (the main loop, the toolkit); a press nobody has read yet is a click
// the prompt must not lose.
struct HeldCase {
  const char* name;
  // Gets the whole session, since reading the mouse needs the toolkit; `during` only schedules
  // input and needs just the host.
  std::function<void(testing::CoreSession&)> before;
  std::function<void(platform::HeadlessHost&)> during;
  PageAnswer answer;
  double at;  // virtual seconds
};

std::vector<HeldCase> HeldCases() {
  // Presses and samples at once, so the press counts as read before the prompt starts. The
  // returned function copies the flags because it runs after this helper has returned.
  auto taken = [](bool left, bool right) {
    return [=](testing::CoreSession& s) {
      s.host.Mouse(13, 40, left, right);
      SampleMouse(s.toolkit);
    };
  };
  auto let_go_then_click = [](bool right) {
    return [=](platform::HeadlessHost& h) {
      h.MouseAt(0.3, 13, 40, false, false);
      // Exactly one button goes down: the right one when `right` is set, otherwise the left.
      h.MouseAt(1.0, 13, 40, !right, right);
      h.MouseAt(1.1, 13, 40, false, false);
    };
  };
  return {
      {"opening left click held, let go, clicked again", taken(true, false),
       let_go_then_click(false), kNextPage, 1.0},
      {"opening right click held, let go, clicked again", taken(false, true),
       let_go_then_click(true), kLeaveHelp, 1.0},
      {"opening click held, then the left joins the right", taken(true, false),
       [](auto& h) { h.MouseAt(1.0, 13, 40, true, true); }, kLeaveHelp, 1.0},
      {"opening click already let go, its release unread",
       [](testing::CoreSession& s) {
         s.host.Mouse(13, 40, true, false);
         s.host.Mouse(13, 40, false, false);
         // One sample for two mouse events leaves the release for the prompt to find. It must not
         // pass for a press, so the answer has to come from Esc at 1.0.
         SampleMouse(s.toolkit);
       },
       [](auto& h) { h.KeyAt(1.0, "\x1b"); }, kLeaveHelp, 1.0},
      {"a press nobody has read yet", [](testing::CoreSession& s) { s.host.Mouse(13, 40, true); },
       [](auto&) {}, kNextPage, 0.0},
  };
}

TEST_F(StatusPromptsTest, OnlyANewPressTurnsThePage) {
  for (const HeldCase& c : HeldCases()) {
    testing::CoreSession fresh;
    fresh.p.SoundOn = false;
    c.before(fresh);
    c.during(fresh.host);
    EXPECT_EQ(WaitForPageKey(fresh.p), c.answer) << c.name;
    // The margin is about 3 ticks. A prompt that ended on the release at 0.3 would miss the
    // expected 1.0 by far.
    EXPECT_NEAR(fresh.host.Elapsed(), c.at, 0.15) << c.name;
  }
}

TEST_F(StatusPromptsTest, PressAnyKeyWaitsForANewPressToo) {
  for (const HeldCase& c : HeldCases()) {
    testing::CoreSession fresh;
    fresh.p.SoundOn = false;
    c.before(fresh);
    c.during(fresh.host);
    PressAnyKey(fresh.p);
    // A press is seen at the next poll, a key at the next count; neither the
    // release of the opening click nor the 90 ticks end the wait first.
    EXPECT_GT(fresh.host.Elapsed(), c.at) << c.name;
    // A key may wait almost a whole count of 18 ticks, and 2 ticks follow: about 1.1 seconds in
    // all, just inside the limit.
    EXPECT_LT(fresh.host.Elapsed(), c.at + 1.2) << c.name;
  }
}

}  // namespace
}  // namespace lk::core
