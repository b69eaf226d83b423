// File maintenance: the sysop gives a file specification, picks one of the
// matching files from a list and edits, views or deletes it; the dialog starts
// again until Esc.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::utilities {

void FileMaintenance(core::Program& p);

}  // namespace lk::utilities
