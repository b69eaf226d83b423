// The common beep the whole program sounds after actions and with prompts: the
// sysop's chosen tone for half a clock tick. A tone of 0 or less beeps at 1000
// Hz; 7000 Hz or more is silence (the tone settings offer that as "off"), and
// nothing sounds while sound is switched off.
#pragma once

namespace lk::core {

struct Program;

inline constexpr int kSilentToneFrom = 7000;
inline constexpr int kDefaultToneHertz = 1000;

void AlertBeep(Program& p);

}  // namespace lk::core
