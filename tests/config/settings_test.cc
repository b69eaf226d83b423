#include "config/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/alert_beep.h"
#include "config_session.h"
#include "core/core_session.h"

namespace lk::config {
namespace {

using testing::ConfigSession;
using testing::kEnd;
using testing::kEnter;
using testing::kEsc;
using testing::kTab;
using testing::TestLine;
using testing::ValidRecord;

// A record with every byte its own (the flag bytes included), flags set as
// given.
OptionsRecord RecordWith(std::initializer_list<std::pair<int, bool>> flags) {
  OptionsRecord r = DecodeOptions(ValidRecord());
  for (const auto& [flag, on] : flags) SetOptionFlag(r, flag, on);
  return r;
}

struct FlipCase {
  int n;
  std::vector<std::pair<int, bool>> before;
  std::vector<std::pair<int, bool>> after;
  std::string question;  // the alert's text: lines 144, state, 127 or 129
};

std::ostream& operator<<(std::ostream& os, const FlipCase& c) {
  os << "toggle " << c.n << " from";
  for (const auto& [flag, on] : c.before) os << " " << flag << (on ? "+" : "-");
  return os;
}

std::string Question(int state_line, int ask_line) {
  return TestLine(144) + TestLine(state_line) + TestLine(ask_line);
}

const FlipCase kFlips[] = {
    {1, {{kMemoryDisplay, false}}, {{kMemoryDisplay, true}}, Question(128, 129)},
    {1, {{kMemoryDisplay, true}}, {{kMemoryDisplay, false}}, Question(126, 127)},
    {2, {{kSoundOn, false}}, {{kSoundOn, true}}, Question(131, 129)},
    {2, {{kSoundOn, true}}, {{kSoundOn, false}}, Question(130, 127)},
    {4, {{kSuperShell, false}}, {{kSuperShell, true}}, Question(135, 129)},
    {4, {{kSuperShell, true}}, {{kSuperShell, false}}, Question(134, 127)},
    {9, {{kClockOn, false}}, {{kClockOn, true}}, Question(139, 129)},
    {9, {{kClockOn, true}}, {{kClockOn, false}}, Question(138, 127)},
    // The clock formats go in pairs: exactly one of them is set afterwards.
    {10,
     {{kClock24Hour, false}, {kClockSeconds, true}},
     {{kClock24Hour, true}, {kClockSeconds, false}},
     Question(141, 129)},
    {10,
     {{kClock24Hour, true}, {kClockSeconds, false}},
     {{kClock24Hour, false}, {kClockSeconds, true}},
     Question(140, 127)},
    {10,
     {{kClock24Hour, false}, {kClockSeconds, false}},
     {{kClock24Hour, true}, {kClockSeconds, false}},
     Question(141, 129)},
    {10,
     {{kClock24Hour, true}, {kClockSeconds, true}},
     {{kClock24Hour, false}, {kClockSeconds, true}},
     Question(140, 127)},
    {11,
     {{kClockSeconds, false}, {kClock24Hour, true}},
     {{kClockSeconds, true}, {kClock24Hour, false}},
     Question(143, 129)},
    {11,
     {{kClockSeconds, true}, {kClock24Hour, false}},
     {{kClockSeconds, false}, {kClock24Hour, true}},
     Question(142, 127)},
    {11,
     {{kClockSeconds, false}, {kClock24Hour, false}},
     {{kClockSeconds, true}, {kClock24Hour, false}},
     Question(143, 129)},
};

class ToggleFlipTest : public ::testing::TestWithParam<FlipCase> {};

// "Yes" changes exactly the toggle's bits: every other byte of the file, the
// reserved ones and the unused bits of the flag bytes included, stays.
TEST_P(ToggleFlipTest, YesChangesExactlyItsBits) {
  const FlipCase& c = GetParam();
  ConfigSession s;
  OptionsRecord r = DecodeOptions(ValidRecord());
  for (const auto& [flag, on] : c.before) SetOptionFlag(r, flag, on);
  s.WriteRecord(r);
  s.Watch({"< Yes >"});
  s.Answer(kEnter);
  SettingToggle(s.p, c.n);
  for (const auto& [flag, on] : c.after) SetOptionFlag(r, flag, on);
  EXPECT_EQ(s.Options(), EncodeOptions(r));
  EXPECT_TRUE(s.Seen("< Yes >").Find(c.question)) << c.question;
  EXPECT_TRUE(s.Seen("< Yes >").Find("< No >"));
  EXPECT_EQ(s.p.MemoryDisplay, OptionFlagSet(r, kMemoryDisplay));
  EXPECT_EQ(s.p.SoundOn, OptionFlagSet(r, kSoundOn));
  EXPECT_FALSE(s.screen().Find("< Yes >")) << "the alert is gone";
}

INSTANTIATE_TEST_SUITE_P(EveryToggle, ToggleFlipTest, ::testing::ValuesIn(kFlips));

TEST(SettingToggleTest, NoEscAndUnknownNumbersChangeNothing) {
  for (int n : {1, 2, 4, 9, 10, 11}) {
    for (const std::string& answer : {kTab + kEnter, kEsc}) {
      ConfigSession s;
      s.WriteOptions(ValidRecord());
      s.Answer(answer);
      SettingToggle(s.p, n);
      EXPECT_EQ(s.Options(), ValidRecord()) << n;
      EXPECT_TRUE(s.host.ScriptDone());
    }
  }
  for (int n : {0, 5, 6, 7, 8, 12, -1}) {
    ConfigSession s;
    s.WriteOptions(ValidRecord());
    SettingToggle(s.p, n);
    EXPECT_EQ(s.Options(), ValidRecord()) << n;
  }
}

// The clock shows the new setting at once: switched as ClockOn now says, and
// after a format change switched on even where the stored ClockOn is clear
// (the next start follows the stored ClockOn).
TEST(SettingToggleTest, TheClockFollowsAtOnce) {
  struct Case {
    int n;
    bool clock_on;
    bool installed_after;
    bool hour24_after;
    bool seconds_after;
  };
  const Case cases[] = {
      {9, false, true, false, false}, {9, true, false, false, false},
      {10, false, true, true, false}, {11, false, true, false, true},
      {10, true, true, true, false},
  };
  for (const Case& c : cases) {
    ConfigSession s;
    s.WriteRecord(
        RecordWith({{kClockOn, c.clock_on}, {kClock24Hour, false}, {kClockSeconds, false}}));
    if (c.clock_on) system::SwitchClock(s.p.clock, 1);
    s.Answer(kEnter);
    SettingToggle(s.p, c.n);
    EXPECT_EQ(s.p.clock.installed, c.installed_after) << c.n;
    EXPECT_EQ(s.p.clock.suffix_place == 0, c.hour24_after) << c.n;
    EXPECT_EQ(s.p.clock.seconds_shown, c.seconds_after) << c.n;
    EXPECT_EQ(s.p.clock.row, 1);
    EXPECT_EQ(s.p.clock.column, 70);
    EXPECT_EQ(s.p.clock.attribute, platform::MakeAttributeByte(platform::kYellow, platform::kBlue));
    EXPECT_EQ(OptionFlagSet(s.Record(), kClockOn), c.n == 9 ? !c.clock_on : c.clock_on);
    if (!c.installed_after) {
      EXPECT_EQ(s.screen().Text(1, 70, 10), std::string(10, ' ')) << "switched off: blanked";
    }
  }
}

// The tone list: 300 tones from 50 to 7525 Hz in steps of 25; Cancel keeps the
// tone, and the record is written either way.
TEST(SettingToggleTest, TheToneComesFromTheListAndTheRecordIsWrittenEitherWay) {
  struct Case {
    std::vector<std::string> keys;
    std::int16_t tone;
  };
  const std::string down = testing::kDown;
  const std::string home = testing::kHome;
  const Case cases[] = {
      {{home, kEnter}, 50}, {{home, down + down, kEnter}, 100},  {{kEnd, kEnter}, 7525},
      {{down, kEsc}, 440},  {{kEnd, kTab + kTab + kEnter}, 440},  // "Cancel"
      {{kEnter}, 450},  // the list opened on the entry nearest the stored tone
  };
  for (const Case& c : cases) {
    ConfigSession s;
    OptionsRecord r = DecodeOptions(ValidRecord());
    r.SoundTone = 440;
    // A file cut short: the save in either case writes the whole record.
    s.WriteOptions(EncodeOptions(r).substr(0, 100));
    r = DecodeOptions(EncodeOptions(r).substr(0, 100));
    s.Watch({"Select Tone"});
    s.Answers(c.keys);
    SettingToggle(s.p, 3);
    r.SoundTone = c.tone;
    EXPECT_EQ(s.Options(), EncodeOptions(r)) << c.tone;
    EXPECT_EQ(s.p.Options.SoundTone, c.tone) << "read back";
    const platform::Screen& list = s.Seen("Select Tone");
    EXPECT_EQ(list.RowText(25), testing::StatusRow(TestLine(132) + TestLine(133)));
    const auto first = list.Find(
        "\xB3"
        "450 ");
    ASSERT_TRUE(first) << "the list opens around 450 Hz";
    EXPECT_EQ(list.Text(first->first + 1, first->second, 5),
              "\xB3"
              "475 ");
    EXPECT_EQ(s.screen().RowText(25), std::string(80, ' '));
  }
}

// The list opens on the stored tone, or the entry nearest it; a tone of 0 or
// less beeps at 1000 Hz and opens there.
TEST(SettingToggleTest, TheToneListOpensOnTheStoredTone) {
  struct Case {
    std::int16_t stored;
    std::int16_t taken;  // by Enter at once
  };
  const Case cases[] = {
      {1000, 1000}, {50, 50},    {7525, 7525}, {440, 450},    {437, 425},
      {0, 1000},    {-30, 1000}, {10, 50},     {30000, 7525},
  };
  for (const Case& c : cases) {
    ConfigSession s;
    OptionsRecord r = DecodeOptions(ValidRecord());
    r.SoundTone = c.stored;
    s.WriteRecord(r);
    s.Answers({kEnter});
    SettingToggle(s.p, 3);
    EXPECT_EQ(s.p.Options.SoundTone, c.taken) << c.stored;
  }
}

TEST(SettingToggleTest, ToneEntriesRunFrom50To7525) {
  EXPECT_EQ(ToneOfEntry(1), 50);
  EXPECT_EQ(ToneOfEntry(2), 75);
  EXPECT_EQ(ToneOfEntry(279), 7000);
  EXPECT_EQ(ToneOfEntry(300), 7525);
}

TEST(SettingToggleTest, AChosenToneOf7000OrMoreSilencesTheBeep) {
  ConfigSession s;
  OptionsRecord r = RecordWith({{kSoundOn, true}});
  r.SoundTone = 440;
  s.WriteRecord(r);
  s.Answers({kEnd, kEnter});
  SettingToggle(s.p, 3);
  s.host.ClearTones();
  core::AlertBeep(s.p);
  EXPECT_TRUE(s.host.tones().empty());
}

// The main loop's click on the memory panel's title asks whether to switch
// the panel off; "Yes" does, and the next click finds no panel to ask about.
TEST(SettingToggleTest, AClickOnTheMemoryPanelAsksToSwitchItOff) {
  lk::testing::CoreSession s({.memory_display = true});
  s.p.actions.setting_toggle = SettingToggle;
  s.ClickAt(1, 20, 60);
  s.host.KeyAt(2, kEnter);  // "Yes"
  s.ClickAt(3, 20, 60);     // the panel is gone: nothing asks
  s.host.KeyAt(4, kEsc);
  EXPECT_EQ(s.Run(), 0);
  const OptionsRecord r = DecodeOptions(s.c.Read("LK/Lantkit.opt"));
  EXPECT_FALSE(OptionFlagSet(r, kMemoryDisplay));
  EXPECT_TRUE(s.host.ScriptDone());
  EXPECT_EQ(s.Actions(), std::vector<std::string>{"exit screen"});
}

}  // namespace
}  // namespace lk::config
