// The screen-burn saver: blanks the screen and moves one line down it, the
// date, "Lanternkit Package v1.0" and the time centred in 80 columns, one row
// a step (from row 2, wrapping from 25 to 1) in the row's colour (rows 16 to
// 25 take colours 2 to 11), until the sysop is back.
//
// A step takes 15 ticks: a key is read at its start, the mouse 3 ticks in
// (ending the saver 3 ticks after a key), the line drawn at 6, the mouse read
// again at 12. A key ends it and goes nowhere else (keys typed meanwhile go
// with it); the mouse leaving the cell it was on at the start, or either
// button down, ends it. A mouse that never reports never ends it.
//
// The machine sleeps through every reading that no input since the last one
// of its kind could change, so without input it wakes once a step, for the
// line; input wakes it, and the readings still ahead in the step see it when
// they fall due, exactly as if the machine had woken for each of them.
//
// On return the screen shows exactly what it showed on entry (cells, cursor,
// colour), the clock runs again if it ran before, and the mouse cursor is
// shown.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::utilities {

void RunScreenSaver(core::Program& p);

}  // namespace lk::utilities
