// An open pull-down menu and its loop: the title shown in the cursor colours,
// the items framed below it with a shadow, and the keys and mouse actions that
// move between items and menus, choose or cancel. The screen under the
// pull-down is saved and put back when it closes; the tick handler keeps
// running (the loop waits through the Machine's polls).
#pragma once

#include "platform/toolkit_types.h"

namespace lk::platform {

// How the menu was opened: from the keyboard it highlights the first
// choosable item; from a press on its title the mouse button is still down and
// its release decides.
enum class PullDownStart { kKeyboard, kMousePress };

// Runs the pull-down of `menu` (and any other the user moves to) until an item
// is chosen or the user cancels. A choice becomes the waiting one; returns
// whether one was made.
bool RunPullDown(Toolkit& tk, int menu, PullDownStart start);

}  // namespace lk::platform
