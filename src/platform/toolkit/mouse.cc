#include "platform/toolkit/mouse.h"

#include "platform/machine/machine.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

// A reading taken for the program: a fresh left press on row 1 is kept for
// the menu bar, because the program may read the release before it polls the
// menus.
MouseState ReadForProgram(Toolkit& tk) {
  const bool was_down = tk.mouse.last.left;
  const MouseState m = ReadMouse(tk);
  if (m.left && !was_down) {
    if (m.row == 1) {
      tk.mouse.bar_press = m;
    } else {
      tk.mouse.bar_press.reset();
    }
  }
  return m;
}

int DosBool(bool b) { return b ? kYes : kNo; }

}  // namespace

MouseState ReadMouse(Toolkit& tk) {
  tk.mouse.last = tk.machine.PollMouse();
  return tk.mouse.last;
}

MouseState ReadMouseAtRest(Toolkit& tk) {
  const WakeHint rest(tk.machine);
  return ReadMouse(tk);
}

void PollMouse(Toolkit& tk, int& row, int& col, int& left, int& right) {
  const MouseState m = ReadForProgram(tk);
  row = m.row;
  col = m.col;
  left = DosBool(m.left);
  right = DosBool(m.right);
}

void ReadMouseState(Toolkit& tk, int& left, int& right, int& x, int& y) {
  const MouseState m = ReadForProgram(tk);
  left = DosBool(m.left);
  right = DosBool(m.right);
  x = (m.col - 1) * kMouseUnitsPerCell;
  y = (m.row - 1) * kMouseUnitsPerCell;
}

int ReadMouseWheel(Toolkit& tk) { return tk.machine.TakeWheel(); }

void ShowMouse(Toolkit& tk) { tk.machine.ShowMouse(); }
void HideMouse(Toolkit& tk) { tk.machine.HideMouse(); }

void ResetMouse(Toolkit& tk) {
  tk.machine.ResetMouse();
  tk.mouse = MouseRecord{};
}

}  // namespace lk::platform
