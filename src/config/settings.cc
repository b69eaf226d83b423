#include "config/settings.h"

#include <string>
#include <vector>

#include "base/alert_beep.h"
#include "base/program.h"
#include "base/text_library.h"
#include "config/options_file.h"
#include "config/status_line.h"
#include "config/text_library_open.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::config {

namespace {

constexpr std::int16_t kSettingToggleLocation = 7;
constexpr int kToneToggle = 3;
constexpr int kToneCount = 300;
constexpr int kQuestionLine = 144;
constexpr int kTurnOffLine = 127;
constexpr int kTurnOnLine = 129;
constexpr int kToneStatusLine = 132;
constexpr int kToneStatusTail = 133;

// One on/off setting: its flag and the library lines that say its state.
struct Toggle {
  int n;
  OptionFlag flag;
  int on_line;
  int off_line;
};

constexpr Toggle kToggles[] = {
    {1, kMemoryDisplay, 126, 128}, {2, kSoundOn, 130, 131},      {4, kSuperShell, 134, 135},
    {9, kClockOn, 138, 139},       {10, kClock24Hour, 140, 141}, {11, kClockSeconds, 142, 143},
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
  return platform::ShowAlert(p.toolkit, {.mode = 4,
                                         .text = question,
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

// Sets `flag` and clears `partner`, or the other way round when `flag` was
// set: one clock format goes with the absence of the other.
void FlipClockFormat(core::Program& p, OptionFlag flag, OptionFlag partner, bool was_set) {
  SetOptionFlag(p.Options, flag, !was_set);
  SetOptionFlag(p.Options, partner, was_set);
  SaveOptions(p);
  RestartClock(p, true);
}

void Flip(core::Program& p, const Toggle& t, bool was_on) {
  const bool on = !was_on;
  switch (t.n) {
    case 1:
      p.MemoryDisplay = on;
      break;
    case 2:
      p.SoundOn = on;
      break;
    case 10:
      FlipClockFormat(p, kClock24Hour, kClockSeconds, was_on);
      return;
    case 11:
      FlipClockFormat(p, kClockSeconds, kClock24Hour, was_on);
      return;
    default:
      break;
  }
  SetOptionFlag(p.Options, t.flag, on);
  SaveOptions(p);
  if (t.n == 9) RestartClock(p, on);
}

std::vector<std::string> ToneList() {
  std::vector<std::string> items;
  for (int i = 1; i <= kToneCount; ++i) items.push_back(std::to_string(ToneOfEntry(i)));
  return items;
}

void ChooseTone(core::Program& p) {
  const std::vector<std::string> tones = ToneList();
  ShowStatus(p, core::GetTextLine(p, kToneStatusLine) + core::GetTextLine(p, kToneStatusTail));
  core::AlertBeep(p);
  const int chosen =
      platform::ShowListBox(p.toolkit, {.items = tones,
                                        .count = kToneCount,
                                        .width = 14,
                                        .title = "Select Tone",
                                        .colors = {platform::kBrightWhite, platform::kBlue},
                                        .highlight = platform::kLightCyan});
  if (chosen > 0) p.Options.SoundTone = static_cast<std::int16_t>(ToneOfEntry(chosen));
  SaveOptions(p);
  LoadOptions(p);
  ClearStatusLine(p);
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
