// Every screen that waits for the sysop, with the program's own screens (not
// recording stand-ins): a machine that sleeps from one thing due to the next
// must show the same screens at the same times as one that wakes for every
// tick, and an idle screen may wake only when something it shows changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/core_session.h"
#include "core/standard_actions.h"
#include "platform/machine/keys.h"

namespace lk::core {
namespace {

using testing::CoreSession;
namespace keys = platform::keys;

const std::string kEscKey(1, keys::kEsc);
const std::string kEnterKey(1, keys::kEnter);
const std::string kTabKey(1, keys::kTab);

// A session over the program's own screens, on a drive with files to list
// and view.
struct ScreenSession : CoreSession {
  explicit ScreenSession(const testing::OptionsSetup& options) : CoreSession(options) {
    p.actions = StandardActions();
    config::OptionsRecord r = config::DecodeOptions(testing::OptionsImage(options));
    config::StoreText(r.ViewerProgram, "@INT");
    c.Write("LK/Lantkit.opt", config::EncodeOptions(r));
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    c.Write("NOTES.TXT", text);
    c.Write("ZLAST.TXT", text);
  }
};

// What a sysop could see or hear, and when.
struct Outcome {
  std::vector<platform::HeadlessHost::Frame> frames;
  std::vector<platform::ToneRecord> tones;
  double end = 0;
  int sleeps = 0;
  int code = -1;
};

using Script = std::function<void(ScreenSession&)>;

Outcome RunSession(const testing::OptionsSetup& options, const Script& script, bool sleep) {
  ScreenSession s(options);
  s.machine.SleepThroughTicks(sleep);
  s.host.RecordFrames();
  script(s);
  const int code = s.Run();
  return {s.host.frames(), s.host.tones(), s.host.Elapsed(), s.host.sleeps(), code};
}

// Virtual times may differ by the rounding of a wait to microseconds.
constexpr double kSameMoment = 1e-5;

void ExpectSameOutcome(const Outcome& slept, const Outcome& ticked, const std::string& name) {
  EXPECT_EQ(slept.code, ticked.code) << name;
  ASSERT_EQ(slept.frames.size(), ticked.frames.size()) << name;
  for (std::size_t i = 0; i < slept.frames.size(); ++i) {
    EXPECT_NEAR(slept.frames[i].at, ticked.frames[i].at, kSameMoment) << name << " frame " << i;
    EXPECT_TRUE(slept.frames[i].cells == ticked.frames[i].cells) << name << " frame " << i;
  }
  ASSERT_EQ(slept.tones.size(), ticked.tones.size()) << name;
  for (std::size_t i = 0; i < slept.tones.size(); ++i) {
    EXPECT_EQ(slept.tones[i].hertz, ticked.tones[i].hertz) << name;
    EXPECT_NEAR(slept.tones[i].at, ticked.tones[i].at, kSameMoment) << name;
  }
  EXPECT_NEAR(slept.end, ticked.end, kSameMoment) << name;
}

// The ways into each waiting screen from the main screen, then the keys that
// leave it and the program, at times that fall inside ticks and on their
// edges.
struct ScreenCase {
  const char* name;
  std::vector<std::string> open;  // typed from 1.5 s on, 0.3 s apart;
                                  // none: a right click, the exit question
  std::string shows;              // a text the open screen shows
  std::vector<std::string> leave;
};

constexpr double kOpenAt = 1.5;
constexpr double kOpenKeysApart = 0.3;

// When the screen stands open.
double ShownFrom(const ScreenCase& c) {
  return kOpenAt + kOpenKeysApart * static_cast<double>(c.open.size());
}

const std::vector<ScreenCase>& Screens() {
  static const std::vector<ScreenCase> kScreens = {
      {"pull-down", {keys::AltLetter('u')}, "Config Status    F10", {kEscKey, kEscKey}},
      {"value prompt", {"e"}, "Line 155", {kEscKey, kEscKey}},
      {"tone list", {"n"}, "Select Tone", {kEscKey, kEscKey}},
      {"file list", {"f", kEnterKey}, "File List", {kEscKey, kEscKey, kEscKey}},
      {"viewer",
       {"f", kEnterKey, keys::Extended(keys::kEnd), kEnterKey, kTabKey, kEnterKey},
       "line 17",
       {kEscKey, kEscKey, kEscKey, kEscKey}},
      {"alert", {}, "< Yes >", {kEscKey, kEscKey}},
      {"menu help", {keys::FunctionKey(1)}, "Line 294", {kEscKey, kEscKey}},
      {"syntax screen", {keys::FunctionKey(3)}, "Press a key to continue", {kEscKey, kEscKey}},
      {"about", {keys::FunctionKey(5)}, "Line 217", {kEscKey, kEscKey}},
      {"status screen", {keys::FunctionKey(10)}, "Configuration Information", {kEscKey, kEscKey}},
  };
  return kScreens;
}

// The characters the terminal showed at a moment, row after row.
std::string ShownAt(const std::vector<platform::HeadlessHost::Frame>& frames, double at) {
  std::string text;
  for (const platform::HeadlessHost::Frame& f : frames) {
    if (f.at > at) break;
    text.clear();
    for (const platform::Cell& cell : f.cells) text += static_cast<char>(cell.ch);
  }
  return text;
}

// `meanwhile` adds input while the screen stands open, before it is left.
Script IntoScreen(const ScreenCase& c, double idle, const Script& meanwhile = {}) {
  return [&c, idle, meanwhile](ScreenSession& s) {
    double at = kOpenAt;
    if (c.open.empty()) s.RightClickAt(at, 12, 40);
    for (const std::string& k : c.open) {
      s.host.KeyAt(at, k);
      at += kOpenKeysApart;
    }
    if (meanwhile) meanwhile(s);
    at += idle;
    for (const std::string& k : c.leave) {
      s.host.KeyAt(at, k);
      at += 0.37;
    }
  };
}

TEST(SleepingScreensTest, EveryWaitingScreenShowsTheSameWhetherItSleepsOrTicks) {
  const testing::OptionsSetup options[] = {{.clock_seconds = true}, {.clock_on = false}};
  for (const ScreenCase& c : Screens()) {
    for (const testing::OptionsSetup& o : options) {
      const std::string name =
          std::string(c.name) + (o.clock_on ? ", seconds clock" : ", no clock");
      const Script script = IntoScreen(c, 20.3);
      const Outcome slept = RunSession(o, script, true);
      const Outcome ticked = RunSession(o, script, false);
      ExpectSameOutcome(slept, ticked, name);
      EXPECT_EQ(slept.code, 0) << name;
      EXPECT_NE(ShownAt(slept.frames, ShownFrom(c) + 2).find(c.shows), std::string::npos) << name;
    }
  }
}

// Input inside the screens, by the keys and the mouse, including a button
// held on a list's arrow (which repeats tick by tick) and the saver.
TEST(SleepingScreensTest, InputInsideTheScreensLandsAtTheSameMoments) {
  const std::string down = keys::Extended(keys::kDown);
  struct Case {
    const char* name;
    testing::OptionsSetup options;
    Script script;
  };
  const std::vector<Case> cases = {
      {"a pull-down walked by keys and a click",
       {.clock_seconds = true},
       [&](ScreenSession& s) {
         s.host.KeyAt(2.01, keys::AltLetter('u'));
         s.host.KeyAt(3.3, down);
         s.host.KeyAt(3.3 + 1 / platform::kTicksPerSecond, down);
         s.ClickAt(7.77, 1, 2);  // another title
         s.host.KeyAt(9.2, kEscKey);
         s.host.KeyAt(12.0, kEscKey);
       }},
      {"the tone list by arrows, a held arrow and letters",
       {.clock_seconds = true},
       [&](ScreenSession& s) {
         s.host.KeyAt(2, "n");
         s.host.KeyAt(4.05, down);
         s.host.KeyAt(4.06, down);
         s.host.MouseAt(6.5, 5, 5);
         s.host.KeyAt(8.8, kEnterKey);
         s.host.KeyAt(11.1, kEscKey);
       }},
      {"the value prompt typed into",
       {},
       [&](ScreenSession& s) {
         s.host.KeyAt(2, "e");
         for (int i = 0; i < 5; ++i)
           s.host.KeyAt(3.5 + 0.23 * i, std::string(1, static_cast<char>('A' + i)));
         s.host.KeyAt(9.5, kEscKey);
         s.host.KeyAt(12, kEscKey);
       }},
      {"help pages turned by a click and a key",
       {.clock_seconds = true},
       [&](ScreenSession& s) {
         s.host.KeyAt(2, keys::FunctionKey(1));
         s.ClickAt(5.43, 10, 10);
         s.host.KeyAt(9.99, " ");
         s.host.KeyAt(14.2, kEscKey);
         s.host.KeyAt(17, kEscKey);
       }},
      {"the syntax screen's count ended by a click",
       {.clock_seconds = true},
       [&](ScreenSession& s) {
         s.host.KeyAt(2, keys::FunctionKey(3));
         s.host.MouseAt(3.1, 8, 8);  // a movement alone does not end it
         s.ClickAt(4.61, 8, 8);
         s.host.KeyAt(8, kEscKey);
       }},
      {"the syntax screen's count left to run out, a key typed meanwhile",
       {.clock_seconds = true},
       [&](ScreenSession& s) {
         s.host.KeyAt(2, keys::FunctionKey(3));
         s.host.KeyAt(2.4, "x");
         s.host.KeyAt(15, kEscKey);
       }},
      {"the viewer paged by keys and a held frame button",
       {.clock_seconds = true},
       [&](ScreenSession& s) {
         double at = 2;
         for (const std::string& k : {std::string("f"), kEnterKey, keys::Extended(keys::kEnd),
                                      kEnterKey, kTabKey, kEnterKey}) {
           s.host.KeyAt(at, k);
           at += 0.2;
         }
         s.host.KeyAt(5.3, keys::Extended(keys::kPgDn));
         s.host.MouseAt(7.1, 23, 40, true);  // held on the bottom frame
         s.host.MouseAt(8.05, 23, 40, false);
         s.host.KeyAt(10.5, kEscKey);
         s.host.KeyAt(12, kEscKey);
         s.host.KeyAt(13, kEscKey);
         s.host.KeyAt(14, kEscKey);
       }},
      {"the saver, then the exit question",
       {.saver_minutes = 1, .clock_seconds = true},
       [&](ScreenSession& s) {
         s.host.KeyAt(75.3, "q");
         s.RightClickAt(80.1, 12, 40);
         s.host.KeyAt(90, kEscKey);
         s.host.KeyAt(95, kEscKey);
       }},
  };
  for (const Case& c : cases) {
    const Outcome slept = RunSession(c.options, c.script, true);
    const Outcome ticked = RunSession(c.options, c.script, false);
    ExpectSameOutcome(slept, ticked, c.name);
    EXPECT_EQ(slept.code, 0) << c.name;
    EXPECT_LT(slept.sleeps, ticked.sleeps) << c.name;
  }
}

// An idle minute on each screen: with the seconds clock about one wake-up a
// second (its digits change), with the clock off next to none.
TEST(SleepingScreensTest, AnIdleScreenWakesOnlyWhenSomethingShownChanges) {
  constexpr double kIdle = 60;
  for (const ScreenCase& c : Screens()) {
    for (const bool clock : {true, false}) {
      const testing::OptionsSetup o{.saver_minutes = 30, .clock_on = clock, .clock_seconds = clock};
      const std::string name = std::string(c.name) + (clock ? ", seconds clock" : ", no clock");
      // The same script without the idle minute: what opening and leaving
      // cost, apart from the idle.
      const Outcome brief = RunSession(o, IntoScreen(c, 0.5), true);
      const Outcome idle = RunSession(o, IntoScreen(c, 0.5 + kIdle), true);
      const double per_second = (idle.sleeps - brief.sleeps) / kIdle;
      EXPECT_LE(per_second, clock ? 1.1 : 0.2) << name;
    }
  }
}

// A wheel turned over a screen that has no use for it is input like any
// other: it wakes the screen once, not for every tick after.
TEST(SleepingScreensTest, AWheelTurnedWhereItMeansNothingWakesOnce) {
  constexpr double kIdle = 60;
  for (const ScreenCase& c : Screens()) {
    const std::string name = c.name;
    if (name != "value prompt" && name != "alert" && name != "file list") continue;
    const testing::OptionsSetup o{.clock_on = false};
    const Outcome quiet = RunSession(o, IntoScreen(c, kIdle), true);
    const Script turn = [&](ScreenSession& s) { s.host.WheelAt(ShownFrom(c) + 1, 1); };
    const Outcome turned = RunSession(o, IntoScreen(c, kIdle, turn), true);
    EXPECT_LE(turned.sleeps - quiet.sleeps, 3) << name;
  }
}

}  // namespace
}  // namespace lk::core
