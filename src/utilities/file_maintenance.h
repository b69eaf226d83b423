// File maintenance: the sysop gives a DOS file pattern, picks one of the
// matching files from a list sorted by name and edits it with the external
// editor, views it with the built-in viewer or the external one, or deletes
// it after a confirmation. After an edit or a view the dialog starts again
// with a fresh entry window; Quit, Esc, Cancel, a search without matches, a
// deletion or an error end it.
//
// The external programs get the file's DOS path as their one argument, never
// as text for a shell; the whole screen is saved before the terminal is handed
// to them and put back after.
//
// Failures from the search on (an unmapped drive, an editor that does not
// start) are the dialog's own: an alert names a bad path and the sysop is back
// in the main loop. Failures before that go to the error trap.
#pragma once

#include <cstdint>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

inline constexpr int kEntryWindow = 6;
inline constexpr std::int16_t kFileMaintenanceLocation = 3;

void FileMaintenance(core::Program& p);

}  // namespace lk::utilities
