/*
 * Blanks the panel's cells when a window's frame would cut through them, and drops the shown flag
 * so later calls return at once.
 */
#include "base/memory_panel.h"

#include <string>

#include "base/program.h"
#include "platform/machine/machine.h"

namespace lk::core {

void ClearMemoryPanelBeside(Program& p, const platform::Rect& inside) {
  if (!p.MemoryPanelShown) return;
  const platform::Rect frame = {inside.row1 - 1, inside.col1 - 1, inside.row2 + 1, inside.col2 + 1};
  const platform::Rect& panel = kMemoryPanelCells;
  // Bounds are inclusive: an inside ending at row 18 has its frame at 19 and misses row 20; ending
  // at 19, it meets the panel if the columns overlap too.
  const bool meets = frame.row1 <= panel.row2 && panel.row1 <= frame.row2 &&
                     frame.col1 <= panel.col2 && panel.col1 <= frame.col2;
  const bool covers = frame.row1 <= panel.row1 && panel.row2 <= frame.row2 &&
                      frame.col1 <= panel.col1 && panel.col2 <= frame.col2;
  // A covered panel keeps its flag set, since no strip of it stays visible.
  if (!meets || covers) return;
  // The title screen leaves these rows blank: the backdrop's own cells.
  const std::string blanks(static_cast<std::size_t>(panel.col2 - panel.col1 + 1), ' ');
  for (int row = panel.row1; row <= panel.row2; ++row) {
    p.machine.screen().PutText(row, panel.col1, blanks,
                               platform::MakeAttributeByte(platform::kBlack, platform::kBlack));
  }
  p.MemoryPanelShown = false;
}

}  // namespace lk::core
