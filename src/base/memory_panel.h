// Where the memory panel stands on the main screen, for the windows that open
// over it. The panel itself is drawn by the memory display; a window that
// would cover it in part, leaving a strip of the panel's frame beside its
// own, clears it to the backdrop first, and the repaint after the action
// brings it back.
#pragma once

#include "platform/toolkit/toolkit_types.h"

namespace lk::core {

struct Program;

// The cells the panel may take: rows 20..23 from column 50 to the last.
inline constexpr platform::Rect kMemoryPanelCells = {20, 50, 23, 80};

// Called with the inside of a window about to open over the main screen.
// Does nothing unless the panel is shown, or when the window's frame misses
// the panel or covers all of it.
void ClearMemoryPanelBeside(Program& p, const platform::Rect& inside);

}  // namespace lk::core
