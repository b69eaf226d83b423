// One frame of terminal output: what must be sent so that the terminal shows
// the screen as it now stands. The terminal's contents are kept in a shadow
// copy, so a frame holds only the cells that differ from it, a cursor move
// only where the next cell is not where the cursor already is, and an SGR
// sequence only where the attribute changes. The whole frame is one string,
// written at once. Building it is a pure function of the shadow, the screen,
// the terminal's capabilities and its size, so it is tested without a
// terminal.
//
// Placement: a terminal of at least 80 x 25 shows the screen at its top left
// and the rest blank. One of exactly 24 rows (many open so) leaves screen row
// 24 out, which the program's screens nearly always keep blank, and shows row
// 25, the status line, on its last row; mouse rows map back the same way.
// Anything smaller shows a short notice instead until it grows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/machine/host.h"
#include "platform/machine/screen.h"
#include "platform/terminal/cell_encoding.h"

namespace lk::platform {

class TerminalLayout {
 public:
  enum class Fit { kWhole, kWithoutRow24, kTooSmall };

  TerminalLayout(int rows = kScreenRows, int cols = kScreenCols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Fit fit() const { return fit_; }
  // The terminal row that shows a screen row, or 0 when it is not shown.
  int TerminalRow(int screen_row) const;
  // The screen cell under a terminal cell; nothing for the blank cells
  // around the screen of a larger terminal, or while the notice shows.
  std::optional<std::pair<int, int>> ScreenCell(int terminal_row, int terminal_col) const;
  // What the screen's mouse makes of a report at a terminal cell, given the
  // state last delivered: inside the screen, the report at its screen cell.
  // Outside it the pointer stays on the last cell and buttons can only come
  // up, so a click in the blank around the screen acts on no edge cell, and a
  // drag that leaves the screen still ends. Nothing while the notice shows.
  std::optional<MouseState> PointerAt(const MouseState& report, const MouseState& last) const;
  friend bool operator==(const TerminalLayout&, const TerminalLayout&) = default;

 private:
  int rows_;
  int cols_;
  Fit fit_;
};

// What the terminal shows, as far as we know it.
struct TerminalShadow {
  CellArray cells{};
  std::array<bool, kScreenRows> row_known{};  // a row's cells hold what the terminal shows
  bool erased = false;                        // the terminal was cleared since it was last unknown
  int row = 0;                                // terminal cursor; 0 when unknown
  int col = 0;
  int attr = -1;  // the attribute in force; -1 when unknown
  bool alternate = false;
  int cursor_shown = -1;  // -1 unknown, 0 hidden, 1 shown

  // Everything unknown: the next frame clears the terminal and draws all.
  void Forget() { *this = TerminalShadow{}; }
  // Only the cells unknown: the next frame draws every cell again.
  void ForgetCells() { row_known.fill(false); }
};

// The frame that brings the terminal from `shadow` to `screen`; updates the
// shadow to match. Reads the screen's dirty ranges but leaves them set.
std::string BuildFrame(TerminalShadow& shadow, const Screen& screen, const TerminalCaps& caps,
                       const TerminalLayout& layout);
// The same frame appended to `out`: a host that presents often keeps one
// buffer rather than allocating a string per frame.
void BuildFrame(TerminalShadow& shadow, const Screen& screen, const TerminalCaps& caps,
                const TerminalLayout& layout, std::string& out);

// What a child program's terminal starts with when the top `rows` screen
// rows are to stay above its output (the DOS shell's banner): the terminal
// cleared, those rows in their colours down to their last visible cell and
// cut at its width, then its own colours and the cursor at the start of the
// next line.
std::string BuildKeptRows(const Screen& screen, int rows, const TerminalCaps& caps,
                          const TerminalLayout& layout);

// The notice for a terminal too small to show the screen.
std::string BuildNotice(const TerminalCaps& caps, const TerminalLayout& layout);

}  // namespace lk::platform
