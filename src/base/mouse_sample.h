// One reading of the mouse as the main loop and the prompts keep it: position
// in text cells and the two buttons. Readings go through the toolkit, which
// remembers a left press on the menu bar for its menus.
#pragma once

#include "platform/toolkit/mouse.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {

struct MouseSample {
  int row = 0;
  int col = 0;
  bool left = false;
  bool right = false;

  bool ButtonsDiffer(const MouseSample& other) const {
    return left != other.left || right != other.right;
  }
  bool MovedFrom(const MouseSample& other) const { return row != other.row || col != other.col; }
};

inline MouseSample SampleMouse(platform::Toolkit& tk) {
  int row = 0, col = 0, left = 0, right = 0;
  platform::PollMouse(tk, row, col, left, right);
  return {row, col, left != 0, right != 0};
}

}  // namespace lk::core
