// The start-up check of the options file and the first run. Before the main
// loop the program makes sure the options file is a 285-byte record with the
// version tag "v1.0 ". A missing, empty, short, long or foreign file is not
// repaired field by field: it is deleted and built anew, and the sysop is
// walked through the first-run dialogs (editor, viewer and saver prompts, the
// settings toggles, then the node setup) or may quit.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::config {

// Runs under trap instance B. Returns when the file is valid or has been
// rebuilt and the first-run dialogs have run; "Quit" (or Esc) in the
// first-run alert ends the program through the exit screen without writing
// the record. A valid file with a saver delay below 1 minute holds 5 minutes;
// the file itself is left as it is.
void CheckOptionsFile(core::Program& p);

}  // namespace lk::config
