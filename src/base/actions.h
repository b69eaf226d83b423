// The operations the start-up and the main loop hand their work to: the
// dialogs, utilities and screens behind the menu items, the status-line
// clicks, the screen saver and the command-line utility; and the few screens
// of the top layer that lower layers show (the backdrop, the key prompt, the
// exit screen). The program holds them as replaceable entries, so that the
// lower layers never include what lies above them and a test can watch the
// dispatch (which entry ran, with what) without running every dialog; the
// program itself always runs with StandardActions.
#pragma once

#include <functional>
#include <string>

namespace lk::core {

struct Program;

struct Actions {
  using Plain = std::function<void(Program&)>;
  Plain node_setup;
  Plain file_maintenance;
  std::function<void(Program&, int)> setting_toggle;
  std::function<void(Program&, std::string, int)> value_prompt;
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
  // The backdrop of the main screen and of several dialogs.
  Plain paint_title_screen;
  // The status-line prompt that waits for a key, a click or about 5 seconds.
  Plain press_any_key;
  // The help windows' page prompt, which also closes the status screen.
  Plain wait_for_page_key;
};

}  // namespace lk::core
