// The settings dialogs: one Yes/No toggle (or the tone list) per on/off
// setting, and the one-value prompt windows that store the editor, the viewer
// and the saver minutes and serve the node setup as its prompt.
#pragma once

#include <string>

namespace lk::core {
struct Program;
}

namespace lk::config {

// Shows the prompt of the given kind with `proposal` as its initial text and
// returns the edited text, or "" when the sysop pressed Esc.
std::string ValuePrompt(core::Program& p, std::string proposal, int kind);

// Asks about setting n and flips it (n = 3: picks the beep tone).
void SettingToggle(core::Program& p, int n);

}  // namespace lk::config
