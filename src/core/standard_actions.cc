#include "core/standard_actions.h"

#include "config/config_status.h"
#include "config/node_setup.h"
#include "config/settings.h"
#include "core/help_screens.h"
#include "core/syntax_screen.h"
#include "screens/exit_screen.h"
#include "utilities/dos_shell.h"
#include "utilities/file_maintenance.h"
#include "utilities/screen_saver.h"
#include "utilities/zero_byte.h"

namespace lk::core {

Actions StandardActions() {
  Actions a;
  a.node_setup = config::NodeSetup;
  a.file_maintenance = utilities::FileMaintenance;
  a.setting_toggle = config::SettingToggle;
  // The text a prompt returns matters only to the node setup.
  a.value_prompt = [](Program& p, int kind) { config::ValuePrompt(p, "", kind); };
  a.dos_shell = utilities::DosShell;
  a.show_config_status = config::ShowConfigStatus;
  a.run_screen_saver = utilities::RunScreenSaver;
  a.show_menu_help = ShowMenuHelp;
  a.show_hot_keys_help = ShowHotKeysHelp;
  a.show_syntax_screen = ShowSyntaxScreen;
  a.show_about_screen = ShowAboutScreen;
  a.show_exit_screen = [](Program& p) { ShowExitScreen(p); };
  a.zero_byte_files = utilities::ZeroByteFiles;
  return a;
}

}  // namespace lk::core
