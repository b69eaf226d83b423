/*
 * Copies a rectangle of cells row by row, writes it back in the same order, and darkens the cells
 * beside and below a frame. A region must be saved before its frame and shadow are drawn.
 */
#include "platform/toolkit/saved_region.h"

#include <algorithm>

namespace lk::platform {

SavedRegion SaveRegion(const Screen& screen, int row1, int col1, int row2, int col2) {
  SavedRegion region;
  // A frame that ends in the last column has its shadow beyond the screen; clipping keeps such
  // cells out of the copy.
  region.row1 = std::max(row1, 1);
  region.col1 = std::max(col1, 1);
  region.row2 = std::min(row2, kScreenRows);
  region.col2 = std::min(col2, kScreenCols);
  for (int r = region.row1; r <= region.row2; ++r) {
    for (int c = region.col1; c <= region.col2; ++c) region.cells.push_back(screen.At(r, c));
  }
  return region;
}

void RestoreRegion(Screen& screen, const SavedRegion& region) {
  std::size_t i = 0;
  for (int r = region.row1; r <= region.row2; ++r) {
    for (int c = region.col1; c <= region.col2 && i < region.cells.size(); ++c, ++i) {
      screen.Put(r, c, region.cells[i].ch, region.cells[i].attr);
    }
  }
}

void CastShadow(Screen& screen, int row1, int col1, int row2, int col2) {
  auto darken = [&screen](int r, int c) { screen.Put(r, c, screen.At(r, c).ch, kShadowAttribute); };
  for (int r = row1 + 1; r <= row2 + 1; ++r) {
    darken(r, col2 + 1);
    darken(r, col2 + 2);
  }
  for (int c = col1 + 2; c <= col2; ++c) darken(row2 + 1, c);
}

}  // namespace lk::platform
