#include "config/settings.h"

namespace lk::config {

// The prompt windows and toggles arrive with the settings dialogs; until then
// a prompt answers as if the sysop pressed Esc and a toggle changes nothing.
std::string ValuePrompt(core::Program&, std::string, int) {
  return {};
}  // NOLINT(performance-unnecessary-value-param)

void SettingToggle(core::Program&, int) {}

}  // namespace lk::config
