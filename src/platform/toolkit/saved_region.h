// A rectangle of screen cells kept aside so it can be put back exactly: what a
// window or a pull-down menu covers, its frame and shadow included. Also the
// shadow itself, which keeps the characters underneath and only darkens them,
// as a DOS screen shows a shadow.
#pragma once

#include <vector>

#include "platform/machine/screen.h"

namespace lk::platform {

struct SavedRegion {
  int row1 = 1;
  int col1 = 1;
  int row2 = 0;  // row2 < row1: nothing saved
  int col2 = 0;
  std::vector<Cell> cells;  // row by row
};

// The rectangle clipped to the screen.
SavedRegion SaveRegion(const Screen& screen, int row1, int col1, int row2, int col2);
void RestoreRegion(Screen& screen, const SavedRegion& region);

// Shadow colour: dark grey on black.
inline constexpr std::uint8_t kShadowAttribute = 0x08;

// The frame rectangle's shadow: two columns to its right (from its second row
// down to one row below it) and the row below it (from its third column on).
void CastShadow(Screen& screen, int row1, int col1, int row2, int col2);

// The rectangle a frame and its shadow cover together.
struct CellRect {
  int row1;
  int col1;
  int row2;
  int col2;
};
constexpr CellRect WithShadow(CellRect frame) {
  return {frame.row1, frame.col1, frame.row2 + 1, frame.col2 + 2};
}

}  // namespace lk::platform
