// The memory panel: when the memory display setting is on, the main screen
// carries a small box in its lower right corner (rows 20..23 from column 50,
// white on red) with the free expanded and conventional memory in kilobytes.
// DrawMemoryDisplay paints the whole title screen first and the panel on top,
// so it is the main screen's backdrop painter; the figures are taken at that
// moment and not refreshed in between.
//
// The box lines are text library lines 199, 200 (twice) and 201 without their
// leading blanks; line 202 and the expanded figure go on row 21 from column
// 60, line 203 and the conventional figure on row 22 from column 57. A figure
// reads " 1024K" and keeps a blank column before the frame (a larger one is
// shown in megabytes or more); an expanded figure of 0 reads "NONE" (no
// expanded memory exists on this machine), one that cannot be worked out "0K".
#pragma once

#include <cstdint>
#include <string>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

// Free expanded memory in kilobytes: unallocated pages times 16, 0 without an
// expanded memory manager or when it reports an error. Held below 32768 so
// that a large figure never turns negative in the 16-bit count.
int QueryExpandedMemory(core::Program& p);

// " NK" for a figure; one wider than `room` columns (when room is above 0)
// in the next unit that fits it, rounded down: " 17830M" for 18258896
// kilobytes in 9 columns. Terabytes are the last unit.
std::string FitFigure(std::uint64_t kilobytes, int room);

// The figures as the panel shows them: "NONE" for an expanded figure of 0 or
// less, else FitFigure.
std::string ExpandedValueText(int kilobytes, int room = 0);
std::string ConventionalValueText(std::uint64_t kilobytes, int room = 0);

void DrawMemoryDisplay(core::Program& p);

}  // namespace lk::utilities
