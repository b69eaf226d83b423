// An open pull-down menu and its loop: the title shown in the cursor colours,
// the items framed below it with a shadow, and the keys and mouse actions that
// move between items and menus, choose or cancel. The screen under the
// pull-down is saved and put back when it closes; the tick handler keeps
// running (the loop waits through the Machine's polls).
#pragma once

#include <vector>

#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

// Runs the pull-down of `menu` (and any other the user moves to) until an item
// is chosen or the user cancels. The first choosable item starts highlighted;
// a mouse button held down when it opens chooses where it is released. A
// choice becomes the waiting one; returns whether one was made.
bool RunPullDown(Toolkit& tk, int menu);

// Where a menu's pull-down lies on the screen: its frame and, row by row, the
// item each inner row shows (items hidden from view take no row).
struct DropLayout {
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;
  std::vector<int> items;  // items[i] shows on screen row row1 + 1 + i
};
DropLayout LayoutOfDrop(const Toolkit& tk, int menu);

}  // namespace lk::platform
