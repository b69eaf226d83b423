// The message box: a modal window of one to three lines and one to three push
// buttons in a row on its last inner row, the first one the default and in
// focus. Enter or Space take the focused button; Tab, Up and Right move the
// focus forward, Shift-Tab, Down and Left back; Esc takes the button captioned
// "Cancel" (any letter case) or gives 0; a letter or digit takes the button
// whose caption starts with it (any case), unless two captions share it; a
// click takes the button under it.
#pragma once

#include <string_view>

#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

// "|" in text separates lines, each printed with PrintInWindow `mode` (1..4,
// others centre) from inner row 1; lines that do not fit above the button row
// are left out. Empty captions are left out, an empty first caption gives a
// single "OK". Returns the number (1..3) of the chosen button, 0 for Esc
// without "Cancel", and 0 without showing anything when the inside does not
// fit rows 3..24 and columns 2..79, has fewer than two rows, is too narrow for
// the buttons, or no window handle is free.
struct AlertSpec {
  int mode = 4;
  std::string_view text;
  Rect inner;
  std::array<std::string_view, 3> buttons = {"", "", ""};
  Colors colors = {kBlack, kWhite};
  int highlight = kBrightWhite;
};
int ShowAlert(Toolkit& tk, const AlertSpec& alert);

}  // namespace lk::platform
