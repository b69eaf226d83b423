// Text windows: up to ten numbered, framed rectangles stacked on the screen.
// A window is given by its inside; the frame lies one cell outside it and the
// shadow two columns right and one row below the frame. Everything placed in a
// window uses cells relative to its inside (1,1 is the first inner cell); row 0
// is the top frame line and row height+1 the bottom one, where titles and
// status texts go. The topmost open window is the current one, and operations
// without a handle act on it.
//
// The screen under a window (frame and shadow included) is saved when it opens
// and put back when it closes. Closing a window that lies under others takes
// the ones above off, puts its cells back and lays the others on again, so the
// screen is always what it would be had the windows been opened without it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/saved_region.h"
#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

struct Window {
  bool open = false;
  // The inside, in screen cells.
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;
  int text_fore = 7;
  int text_back = 0;
  int frame_fore = 7;
  int frame_back = 0;
  int highlight = 15;
  bool movable = false;  // kept for the record: windows never move here
  bool closable = false;
  bool sizable = false;  // kept for the record: windows never change size here
  bool modal = false;
  int border_style = 1;
  std::string title;
  // Print position and colours, window-relative.
  int cursor_row = 1;
  int cursor_col = 1;
  int fore = 7;
  int back = 0;
  SavedRegion under;

  int Height() const { return row2 - row1 + 1; }
  int Width() const { return col2 - col1 + 1; }
};

struct WindowTable {
  std::array<Window, kMaxWindows + 1> slot{};  // slot 0 unused
  std::vector<int> stack;                      // open handles, bottom first
};

// Modes of PrintInWindow.
enum PrintMode : int {
  kPrintCut = 1,      // cut at the right inner edge
  kPrintWrap = 2,     // wrap by characters
  kPrintWords = 3,    // wrap at blanks
  kPrintCentred = 4,  // centred on the cursor's row
};

// Forgets all windows, buttons and edit fields; the screen stays as it is.
void InitWindows(Toolkit& tk);
// The lowest free handle, 0 when all are in use.
int NextFreeWindow(const Toolkit& tk);
// Opens the window (closing the handle first when it is open) with its frame,
// blank inside, title, shadow and, when closable, the close box; it becomes
// current with its cursor at 1,1 and its text colours. Returns false, and does
// nothing, for a handle outside 1..10 or an inside outside rows 3..24 and
// columns 2..79. Yes/no arguments are -1/0.
struct WindowSpec {
  int handle = 1;
  Rect inner;  // the inside; the frame lies one cell outside it
  Colors text = {kBlack, kWhite};
  Colors frame = {kBlack, kWhite};
  int highlight = kBrightWhite;
  int movable = kNo;
  int closable = kNo;
  int sizable = kNo;
  int modal = kYes;
  int border = kSingleLine;
  std::string_view title;
};
bool OpenWindow(Toolkit& tk, const WindowSpec& spec);
// Removes the window, its buttons and edit fields, and restores the screen
// under it. Unknown or closed handles are ignored.
void CloseWindow(Toolkit& tk, int handle);

// Print position in the current window: rows 0..height+1, columns 1..width+1
// (one past the edge is where printed text leaves the cursor); others ignored.
void SetWindowCursor(Toolkit& tk, int row, int col);
void SetWindowColors(Toolkit& tk, int fore, int back);
// Modes 1..4 print and then go to the next line, scrolling the inside up past
// its last row; -1, -2 and -3 print as 1, 2 and 3 and leave the cursor after
// the text. Other modes print nothing.
void PrintInWindow(Toolkit& tk, int mode, std::string_view text);
// A divider across inner row `row` (1..height), joined to the frame.
void DrawWindowRule(Toolkit& tk, int row);
// A single-line box in the current colours; corners window-relative, clipped
// to the inside; nothing unless row1 < row2 and col1 < col2.
void DrawWindowBox(Toolkit& tk, int row1, int col1, int row2, int col2);
// Blanks the inside in the current colours; the cursor goes to 1,1.
void ClearWindow(Toolkit& tk);
// Inner height of an open window, 0 otherwise.
int WindowRowCount(const Toolkit& tk, int handle);

// The current (topmost) window's handle, 0 when none is open.
int CurrentWindow(const Toolkit& tk);
// The topmost open window whose frame covers the screen cell, 0 when none.
int WindowAt(const Toolkit& tk, int row, int col);
// Whether the screen cell is the close box of an open, closable window.
bool OnCloseBox(const Window& window, int row, int col);

}  // namespace lk::platform
