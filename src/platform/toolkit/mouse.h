// The mouse operations of the toolkit, thin over the Machine's mouse. The
// terminal shows its own pointer, so showing and hiding it is bookkeeping.
// Every reading taken through here is remembered: the menu bar opens on a left
// press on row 1 that the program itself has read (the main loop reads the
// mouse before it polls the menus, and a press is seen only once).
#pragma once

#include <optional>

#include "platform/machine/host.h"
#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

// Driver units per text cell.
inline constexpr int kMouseUnitsPerCell = 8;

struct MouseRecord {
  MouseState last;
  // A left press on row 1 read by the program, kept until PollMenu looks.
  std::optional<MouseState> bar_press;
};

// Position in text cells and buttons as -1 pressed / 0 released.
void PollMouse(Toolkit& tk, int& row, int& col, int& left, int& right);
// The same in driver units: x = (column - 1) * 8, y = (row - 1) * 8.
void ReadMouseState(Toolkit& tk, int& left, int& right, int& x, int& y);
// The wheel's notches since the last reading, down positive. A screen that
// scrolls reads it once as it opens, so that turns made before it are not
// taken as its own.
int ReadMouseWheel(Toolkit& tk);
void ShowMouse(Toolkit& tk);
void HideMouse(Toolkit& tk);
void ResetMouse(Toolkit& tk);

// The toolkit's own readings (dialog loops): the next mouse state, remembered
// as the latest but never taken as a press for the menu bar.
MouseState ReadMouse(Toolkit& tk);
// The same reading where a modal loop waits: nothing the loop shows changes
// without input, so an idle machine sleeps there until input arrives or the
// clock next changes, instead of waking for every tick (a held button still
// repeats tick by tick).
MouseState ReadMouseAtRest(Toolkit& tk);

}  // namespace lk::platform
