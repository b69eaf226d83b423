// The start-up check of the options file and the first run. Before the main
// loop the program makes sure the options file is a 285-byte record with the
// version tag "v1.0 ". A missing, empty, short, long or foreign file is not
// repaired field by field: it is deleted and built anew, and the sysop is
// walked through the first-run dialogs (editor, viewer and saver prompts, the
// settings toggles, then the node setup) or may quit.
#pragma once

#include <string_view>

namespace lk::core {
struct Program;
}

namespace lk::config {

// Without a terminal (cron, a pipe) nobody can answer the first-run alert, so
// the command line never runs: the program says so in one line and ends with
// the code of the menus' own refusal, not through the exit screen.
inline constexpr int kFirstRunNeedsTerminalExitCode = 1;
inline constexpr std::string_view kFirstRunNeedsTerminalMessage =
    "Lanternkit needs a terminal for its first run: start it once in one.";

// Said instead of the refusals' "needs a terminal" on a terminal that
// terminfo cannot drive: the cause is named, and the exit code stays.
std::string CannotDriveTerminalLine(std::string_view cause);

// Runs under trap instance B. Returns when the file is valid or has been
// rebuilt and the first-run dialogs have run; "Quit" (or Esc) in the
// first-run alert ends the program through the exit screen without writing
// the record; without a terminal it ends as above. A valid file with a saver delay below 1 minute
// holds 5 minutes; the file itself is left as it is.
void CheckOptionsFile(core::Program& p);

}  // namespace lk::config
