#include "config/settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/alert_beep.h"
#include "base/memory_panel.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::config {

namespace {

constexpr int kToneListWidth = 14;

constexpr std::int16_t kSettingToggleLocation = 7;
constexpr int kToneCount = 300;
constexpr int kToneStep = ToneOfEntry(2) - ToneOfEntry(1);
constexpr int kQuestionLine = 144;
constexpr int kTurnOffLine = 127;
constexpr int kTurnOnLine = 129;
constexpr int kToneStatusLine = 132;
constexpr int kToneStatusTail = 133;

// What a flip does to the clock on the screen.
enum class ClockEffect {
  kNone,
  kSwitch,      // on or off as the new value says
  kShowFormat,  // on in the new format, whatever the stored ClockOn says
};

// One on/off setting: its flag, the library lines that say its state, the
// program-wide boolean that mirrors it, and for a clock format the other
// format, which goes the other way: a 24-hour clock shows no seconds.
struct Toggle {
  int n;
  OptionFlag flag;
  int on_line;
  int off_line;
  bool core::Program::*program_wide = nullptr;
  int partner = 0;  // 0: none
  ClockEffect clock = ClockEffect::kNone;
};

constexpr Toggle kToggles[] = {
    {.n = 1,
     .flag = kMemoryDisplay,
     .on_line = 126,
     .off_line = 128,
     .program_wide = &core::Program::MemoryDisplay},
    {.n = 2,
     .flag = kSoundOn,
     .on_line = 130,
     .off_line = 131,
     .program_wide = &core::Program::SoundOn},
    {.n = 4, .flag = kSuperShell, .on_line = 134, .off_line = 135},
    {.n = 9, .flag = kClockOn, .on_line = 138, .off_line = 139, .clock = ClockEffect::kSwitch},
    {.n = 10,
     .flag = kClock24Hour,
     .on_line = 140,
     .off_line = 141,
     .partner = kClockSeconds,
     .clock = ClockEffect::kShowFormat},
    {.n = 11,
     .flag = kClockSeconds,
     .on_line = 142,
     .off_line = 143,
     .partner = kClock24Hour,
     .clock = ClockEffect::kShowFormat},
};

const Toggle* ToggleOf(int n) {
  for (const Toggle& t : kToggles) {
    if (t.n == n) return &t;
  }
  return nullptr;
}

bool AskToTurn(core::Program& p, const Toggle& t, bool on) {
  const std::string question = core::GetTextLine(p, kQuestionLine) +
                               core::GetTextLine(p, on ? t.on_line : t.off_line) +
                               core::GetTextLine(p, on ? kTurnOffLine : kTurnOnLine);
  core::AlertBeep(p);
  return platform::ShowAlert(p.toolkit, {.text = question,
                                         .inner = {10, 15, 14, 65},
                                         .buttons = {"Yes", "No", ""},
                                         .colors = {platform::kBlack, platform::kWhite},
                                         .highlight = platform::kBrightWhite}) == 1;
}

// The clock takes a new format only while it is off, so it is switched off,
// set up and switched on again.
void RestartClock(core::Program& p, bool on) {
  system::SwitchClock(p.clock, 0);
  system::ConfigureMenuBarClock(p.clock, OptionFlagSet(p.Options, kClock24Hour),
                                OptionFlagSet(p.Options, kClockSeconds));
  if (on) system::SwitchClock(p.clock, 1);
}

// The answer was to the state the question showed, so that state's opposite
// is stored; every other setting stays as it stands in the file now, and a
// change another instance made while the question was open is kept.
void Flip(core::Program& p, const Toggle& t, bool was_on) {
  const bool on = !was_on;
  if (t.program_wide != nullptr) p.*t.program_wide = on;
  UpdateOptions(p, [&](OptionsRecord& r) {
    SetOptionFlag(r, t.flag, on);
    if (t.partner != 0) SetOptionFlag(r, t.partner, was_on);
  });
  if (t.clock != ClockEffect::kNone) RestartClock(p, t.clock == ClockEffect::kShowFormat || on);
}

std::vector<std::string> ToneList() {
  std::vector<std::string> items;
  for (int i = 1; i <= kToneCount; ++i) items.push_back(std::to_string(ToneOfEntry(i)));
  return items;
}

// The entry nearest to the stored tone; a tone of 0 or less beeps at 1000 Hz,
// so the list opens there.
int EntryOfTone(int tone) {
  if (tone <= 0) tone = core::kDefaultToneHertz;
  const int entry = (tone - ToneOfEntry(1) + kToneStep / 2) / kToneStep + 1;
  return std::clamp(entry, 1, kToneCount);
}

void ChooseTone(core::Program& p) {
  const std::vector<std::string> tones = ToneList();
  core::ShowStatus(p,
                   core::GetTextLine(p, kToneStatusLine) + core::GetTextLine(p, kToneStatusTail));
  core::AlertBeep(p);
  core::ClearMemoryPanelBeside(p, platform::ListBoxInside(kToneListWidth));
  const int chosen =
      platform::ShowListBox(p.toolkit, {.items = tones,
                                        .count = kToneCount,
                                        .width = kToneListWidth,
                                        .title = "Select Tone",
                                        .colors = {platform::kBrightWhite, platform::kBlue},
                                        .highlight = platform::kLightCyan,
                                        .selected = EntryOfTone(p.Options.SoundTone)});
  UpdateOptions(p, [chosen](OptionsRecord& r) {
    if (chosen > 0) r.SoundTone = static_cast<std::int16_t>(ToneOfEntry(chosen));
  });
  LoadOptions(p);
  core::ClearStatusLine(p);
}

}  // namespace

void SettingToggle(core::Program& p, int n) {
  p.errors.ErrorLocation = kSettingToggleLocation;
  LoadOptions(p);
  p.files.Close(kOptionsChannel);
  OpenOptions(p, platform::Access::kReadWrite);
  ReadHeldOptions(p);
  // The state asked about is the file's, as just read; the program-wide
  // booleans of sound and memory display come from the same load.
  const OptionsRecord current = p.Options;
  OpenTextLibrary(p);
  if (n == kToneToggle) {
    ChooseTone(p);
  } else if (const Toggle* t = ToggleOf(n)) {
    const bool on = OptionFlagSet(current, t->flag);
    if (AskToTurn(p, *t, on)) Flip(p, *t, on);
  }
  p.files.Close(kOptionsChannel);
}

}  // namespace lk::config
