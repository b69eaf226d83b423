#include "config/settings.h"

namespace lk::config {

// The prompt windows and toggles arrive with the settings dialogs; until then
// a prompt answers as if the sysop pressed Esc and a toggle changes nothing.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
std::string ValuePrompt(core::Program&, std::string, int) { return {}; }

void SettingToggle(core::Program&, int) {}

}  // namespace lk::config
