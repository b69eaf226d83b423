// The settings dialogs. SettingToggle asks a Yes/No question about one on/off
// setting and flips it when the sysop says Yes, or offers the beep tone in a
// list; the one-value prompts (editor, viewer, saver minutes, and every value
// the node setup asks) are in value_prompt.h. Every change goes to the options
// file at once.
//
//   n  setting          flag  notes
//   1  MemoryDisplay     1    also the program-wide boolean
//   2  SoundOn           2    also the program-wide boolean
//   3  SoundTone         -    a list of 300 tones, 50 to 7525 Hz
//   4  SuperShell        3
//   9  ClockOn           9    the clock is switched as the new value says
//  10  Clock24Hour      10    flips ClockSeconds the other way
//  11  ClockSeconds     11    flips Clock24Hour the other way
//
// The two clock formats go in pairs: a change of either leaves exactly one of
// them set (a 24-hour clock without seconds, or a 12-hour clock with them). A
// format change shows at once, even where the stored ClockOn says the clock is
// off; the next start follows the stored ClockOn again.
#pragma once

#include "config/value_prompt.h"

namespace lk::core {
struct Program;
}

namespace lk::config {

// The settings SettingToggle answers to, numbered as in the table above.
enum SettingNumber : int {
  kMemoryDisplayToggle = 1,
  kSoundToggle = 2,
  kToneToggle = 3,
  kSuperShellToggle = 4,
  kClockToggle = 9,
  kClock24HourToggle = 10,
  kClockSecondsToggle = 11,
};

// Frequency of entry i (1..300) of the tone list.
constexpr int ToneOfEntry(int i) { return 50 + 25 * (i - 1); }

// Any other n reads the options and changes nothing.
void SettingToggle(core::Program& p, int n);

}  // namespace lk::config
