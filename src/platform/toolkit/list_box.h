// The list box: a modal window (handle 1, inside rows 4..20, centred on column
// 40) showing 12 of the items at a time in a box with a scroll bar on its right
// side, and the push buttons "OK" and "Cancel" below. The focus moves between
// the list and the two buttons with Tab and Shift-Tab. In the list: Up, Down,
// PgUp, PgDn, Home and End move the selection, a letter or digit jumps to the
// next item whose first non-blank character it is, Enter chooses. With the mouse: a click selects
// an item and a click on the selected item chooses it; the scroll bar's arrows
// step (repeating while held) and a press or drag on its track jumps there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

inline constexpr int kListVisibleRows = 12;
inline constexpr int kListMinWidth = 14;
inline constexpr int kListMaxWidth = 55;

// Items 1..count are items[0..count-1] (count is held to the vector's size);
// width (held within 14..55) is the width of the item column; the list opens
// with item `selected` (held within 1..count) selected and in view. Returns the
// chosen item's number, 0 for Cancel or Esc, and 0 at once when there are no
// items.
struct ListBoxSpec {
  const std::vector<std::string>& items;
  int count = 0;
  int width = kListMinWidth;
  std::string_view title;
  Colors colors = {kBlack, kWhite};
  int highlight = kBrightWhite;
  int selected = 1;
};
int ShowListBox(Toolkit& tk, const ListBoxSpec& list);

// The inside of the window ShowListBox opens for an item column of `width`.
Rect ListBoxInside(int width);

}  // namespace lk::platform
