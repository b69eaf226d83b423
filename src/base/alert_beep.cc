/*
 * Turns the program's sound settings into one short tone or silence.
 */
#include "base/alert_beep.h"

#include "base/program.h"

namespace lk::core {

namespace {
constexpr std::int16_t kAlertBeepLocation = 5;
constexpr double kBeepTicks = 0.5;
}  // namespace

void AlertBeep(Program& p) {
  // Comes before the mute checks, so even a silent call overwrites the caller's location.
  p.errors.ErrorLocation = kAlertBeepLocation;
  if (!p.SoundOn || p.SoundSilenced) return;
  const int tone = p.Options.SoundTone;
  if (tone >= kSilentToneFrom) return;
  p.machine.Tone(tone > 0 ? tone : kDefaultToneHertz, kBeepTicks);
}

}  // namespace lk::core
