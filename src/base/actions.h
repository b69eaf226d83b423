// The operations the start-up and the main loop hand their work to: the
// dialogs, utilities and screens behind the menu items, the status-line
// clicks, the screen saver and the command-line utility. The program holds
// them as replaceable entries so that a test can watch the dispatch (which
// entry ran, with what) without running every dialog; the program itself
// always runs with StandardActions. Only the start-up and the main loop call
// them: a lower layer calls the screens it shows directly.
#pragma once

#include <functional>
#include <string>

namespace lk::core {

struct Program;

struct Actions {
  using Plain = std::function<void(Program&)>;
  // An entry told which setting or prompt the item is.
  using Numbered = std::function<void(Program&, int)>;
  Plain node_setup;
  Plain file_maintenance;
  Numbered setting_toggle;
  // The main screen's prompts, which start empty and store their answer.
  Numbered value_prompt;
  std::function<void(Program&, std::string)> dos_shell;
  Plain show_config_status;
  Plain run_screen_saver;
  Plain show_menu_help;
  Plain show_hot_keys_help;
  Plain show_syntax_screen;
  Plain show_about_screen;
  // Ends the program; an entry that returns is treated as if it had not.
  Plain show_exit_screen;
  std::function<void(Program&, std::string)> zero_byte_files;
};

}  // namespace lk::core
