// Video memory: the 80 x 25 text screen as the program sees it, each cell a
// CP437 byte and an attribute byte (bits 0-3 foreground, 4-6 background, 7
// blink). Everything the program shows is written here, either straight into
// cells (the clock, window frames) or as teletype text at the cursor in the
// current colour. The terminal platform presents this store by sending only the
// cells that changed, so every write records a per-row dirty range.
//
// Teletype rules: writing into column 80 leaves the cursor pending there, and
// only a further character or a line end wraps (or scrolls the text area), so an
// 80-column status line on row 25 never scrolls the screen. Every byte is a
// glyph; only the line-end argument of Print ends a line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/colors.h"

namespace lk::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Two bytes and nothing else, so rows of cells can be compared and moved as bytes.
static_assert(sizeof(Cell) == 2);

using CellArray = std::array<Cell, kScreenRows * kScreenCols>;

// Columns first..last (1-based, inclusive) of a row changed since the last
// ClearDirty; first > last means the row is clean.
struct DirtyRange {
  int first = kScreenCols + 1;
  int last = 0;
  bool clean() const { return first > last; }
};

// What plain mode (no terminal) needs to turn teletype output into text lines.
enum class TeletypeEvent { kPrinted, kLineEnd, kCursorMoved, kCleared };
using TeletypeObserver = std::function<void(TeletypeEvent, int row)>;

// The attribute byte for a colour pair: the blink bit comes from foreground 16
// and above, as the text colours 16..31 blink.
constexpr std::uint8_t MakeAttributeByte(int fore, int back) {
  return static_cast<std::uint8_t>((fore & 15) + 16 * (back & 15) + ((fore & 16) ? 128 : 0));
}

// The background colour of an attribute byte (0..7; bit 7 is the blink).
constexpr int BackgroundOf(std::uint8_t attr) { return (attr >> 4) & 7; }

class Screen {
 public:
  Screen();

  // Direct cell access, 1-based; writes outside the screen are ignored.
  Cell At(int row, int col) const;
  void Put(int row, int col, std::uint8_t ch, std::uint8_t attr);
  void PutText(int row, int col, std::string_view text, std::uint8_t attr);
  void Fill(int row1, int col1, int row2, int col2, std::uint8_t ch, std::uint8_t attr);
  // Moves the rectangle's rows up by `lines`, blanking the rows that come free.
  void ScrollUp(int row1, int col1, int row2, int col2, int lines, std::uint8_t attr);

  // Teletype output.
  void SetColor(int fore, int back) { attr_ = MakeAttributeByte(fore, back); }
  void SetAttribute(std::uint8_t attr) { attr_ = attr; }
  std::uint8_t Attribute() const { return attr_; }
  void Locate(int row, int col);
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }
  void Print(std::string_view text, bool line_end);
  // The rows that scroll when a line end falls on the last of them.
  void SetTextArea(int top, int bottom);
  int TextAreaTop() const { return top_; }
  int TextAreaBottom() const { return bottom_; }
  // Blanks the text area in the current colour; the cursor goes to its top left.
  void Clear();

  // Saving and restoring the whole screen is a copy of the cells.
  const CellArray& Cells() const { return cells_; }
  void Restore(const CellArray& cells);

  const std::array<DirtyRange, kScreenRows>& Dirty() const { return dirty_; }
  void ClearDirty();
  void MarkAllDirty();

  // Readback for tests and plain mode.
  std::string RowText(int row) const;  // 80 CP437 bytes
  std::string Text(int row, int col, int length) const;
  std::uint8_t AttrAt(int row, int col) const { return At(row, col).attr; }
  // Row and column of the first occurrence of text, scanning rows top down.
  std::optional<std::pair<int, int>> Find(std::string_view text) const;

  void SetTeletypeObserver(TeletypeObserver observer) { observer_ = std::move(observer); }

 private:
  static bool Inside(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  }
  Cell& Ref(int row, int col) { return cells_[(row - 1) * kScreenCols + (col - 1)]; }
  void Touch(int row, int first, int last);
  // Cells from (row, col) on within the row, the cursor left alone.
  void PutRun(int row, int col, std::string_view text, std::uint8_t attr);
  void NewLine();
  void Notify(TeletypeEvent event, int row) {
    if (observer_) observer_(event, row);
  }

  CellArray cells_{};
  std::array<DirtyRange, kScreenRows> dirty_{};
  // Rows known to hold one cell throughout, as a whole-row fill left them
  // and no change since: clearing them again need not read them.
  std::array<bool, kScreenRows> row_uniform_{};
  std::array<Cell, kScreenRows> row_fill_{};
  std::uint8_t attr_ = 0x07;
  int row_ = 1;
  int col_ = 1;
  bool pending_ = false;  // the cursor sits on column 80 after a write there
  bool cursor_visible_ = false;
  int top_ = 1;
  int bottom_ = kScreenRows;
  TeletypeObserver observer_;
};

}  // namespace lk::platform
