/*
 * Draws frames and dividers cell by cell from a set of border glyphs, which BorderForStyle
 * supplies for a style number.
 */
#include "platform/toolkit/box_drawing.h"

namespace lk::platform {

const BorderGlyphs& BorderForStyle(int style) { return style == 2 ? kDoubleBorder : kSingleBorder; }

void DrawFrame(Screen& screen, int row1, int col1, int row2, int col2, const BorderGlyphs& glyphs,
               std::uint8_t attr) {
  // Opposite corners need different rows and columns, so a single row or column draws nothing.
  if (row1 >= row2 || col1 >= col2) return;
  screen.Put(row1, col1, glyphs.top_left, attr);
  screen.Put(row1, col2, glyphs.top_right, attr);
  screen.Put(row2, col1, glyphs.bottom_left, attr);
  screen.Put(row2, col2, glyphs.bottom_right, attr);
  // The sides run strictly between the corners, which would otherwise be overwritten.
  for (int c = col1 + 1; c < col2; ++c) {
    screen.Put(row1, c, glyphs.horizontal, attr);
    screen.Put(row2, c, glyphs.horizontal, attr);
  }
  for (int r = row1 + 1; r < row2; ++r) {
    screen.Put(r, col1, glyphs.vertical, attr);
    screen.Put(r, col2, glyphs.vertical, attr);
  }
}

void DrawRule(Screen& screen, int row, int col1, int col2, const BorderGlyphs& glyphs,
              std::uint8_t attr) {
  // The two end pieces need a cell each.
  if (col1 >= col2) return;
  screen.Put(row, col1, glyphs.rule_left, attr);
  for (int c = col1 + 1; c < col2; ++c) screen.Put(row, c, kRuleLine, attr);
  screen.Put(row, col2, glyphs.rule_right, attr);
}

}  // namespace lk::platform
