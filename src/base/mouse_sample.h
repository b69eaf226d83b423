// One reading of the mouse as the main loop and the prompts keep it: position
// in text cells and the two buttons. Readings go through the toolkit, which
// remembers a left press on the menu bar for its menus.
//
// A reading also says whether a press begins with it: the button is down now
// and was up in the reading just before, whoever took that one (the toolkit
// remembers the last reading). A click is such a press. A button still held
// from the click that opened a screen is not: that screen waits for the
// release and a new press, and a press that any reading has already seen is
// never seen again.
#pragma once

#include "platform/toolkit/mouse.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {

struct MouseSample {
  int row = 0;
  int col = 0;
  bool left = false;
  bool right = false;
  bool left_pressed = false;  // the left button went down with this reading
  bool right_pressed = false;

  bool ButtonsDiffer(const MouseSample& other) const {
    return left != other.left || right != other.right;
  }
  bool MovedFrom(const MouseSample& other) const { return row != other.row || col != other.col; }
  bool NewPress() const { return left_pressed || right_pressed; }
};

inline MouseSample SampleMouse(platform::Toolkit& tk) {
  const platform::MouseState before = tk.mouse.last;
  int row = 0, col = 0, left = 0, right = 0;
  platform::PollMouse(tk, row, col, left, right);
  return {row, col, left != 0, right != 0, left != 0 && !before.left, right != 0 && !before.right};
}

}  // namespace lk::core
