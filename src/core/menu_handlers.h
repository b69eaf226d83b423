// What the menu items run from the main screen. Each row of the menu table
// (menus.h) names one of these with its argument: most run the entry of the
// actions table behind the item and repaint the main screen after it; the
// shell, the status screen and the exit come back (or not) in their own way.
#pragma once

#include "base/actions.h"
#include "base/program.h"
#include "core/main_screen.h"

namespace lk::core {

// `argument` is what the row gives the item: a setting or a prompt kind.
using MenuHandler = void (*)(Program& p, int argument);

template <Actions::Plain Actions::*entry>
void Open(Program& p, int /*argument*/) {
  (p.actions.*entry)(p);
  Redraw(p);
}

template <Actions::Numbered Actions::*entry>
void OpenWith(Program& p, int argument) {
  (p.actions.*entry)(p, argument);
  Redraw(p);
}

// The exit screen; the program ends here even if its entry returns.
[[noreturn]] void ExitLanternkit(Program& p, int argument = 0);

// The interpreter, and the main screen back with the clock on whatever the
// options say; the next repaint applies them again.
void ShellToDos(Program& p, int argument);

// The status screen, then the main screen for a moment before the loop reads
// again.
void ConfigStatusThenPause(Program& p, int argument);

}  // namespace lk::core
