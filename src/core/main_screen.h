// The main screen as the sysop sees it between actions: the menu bar on row 1
// with the date from column 45 and the clock from column 70, the desktop with
// the product banner (and the memory panel when it is switched on), and the
// status line on row 25:
//
//   col  2  "DS"  SHARE found              col 30  "[F2] HotKeys Help"
//   col  6  "NV"  NetWare shell found      col 60  "[ESC] Exit"
//   col 10  "[F1] Help"                    col 72  "4D"   4DOS found
//                                          col 76  "OS/2" an OS/2 2.x DOS box
//                                          col 78  "DV"   DesqView found
//
// in white on blue, the key names light red, the indicators yellow. The
// probes run at every repaint of the status line, so the indicators show the
// present state; "OS/2" and "DV" overlap, and "OS/2", painted after "DV", covers
// it.
#pragma once

namespace lk::core {

struct Program;

// Everything above the status line: the menus are defined again, the desktop
// painted and the bar drawn.
void RedrawMainScreen(Program& p);

void PaintStatusLine(Program& p);

// The repaint after an action: date line, mouse cursor, everything above the
// status line, and the status line.
void Redraw(Program& p);

}  // namespace lk::core
