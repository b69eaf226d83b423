// Running a planned child with the terminal lent to it: the terminal is
// released before the child starts and reclaimed, with a full repaint, once
// it ended or failed to start. Each stop of the child hands the terminal to
// the sysop's shell as Ctrl-Z does; the child goes on after it.
#pragma once

namespace lk::platform {
struct ChildCommand;
}  // namespace lk::platform

namespace lk::core {
struct Program;
}  // namespace lk::core

namespace lk::utilities {

// The child's exit status; raises the DosError of a failed start.
// `kept_rows` of the screen stay on the terminal while the child runs.
int RunChild(core::Program& p, const platform::ChildCommand& plan, int kept_rows = 0);

}  // namespace lk::utilities
