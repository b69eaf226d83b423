/*
 * Holds the 80 x 25 cell grid in memory and records, per row, the span of columns that changed.
 * Writes arrive either at explicit positions or at the cursor through Print, which cuts text into
 * row-sized pieces for PutRun and wraps through NewLine. Rewriting a cell with its own value marks
 * nothing. Code that changes cells must report to Touch, because Fill skips rows on the strength
 * of a uniform mark that Touch withdraws.
 */
#include "platform/machine/screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lk::platform {

Screen::Screen() { MarkAllDirty(); }

Cell Screen::At(int row, int col) const {
  if (!Inside(row, col)) return {};
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

// Widens the row's range to cover the new span. A clean range is 81..0, so touching 5..7 gives
// 5..7; touching 20 next gives 5..20, unchanged columns between included. The row is not checked
// here.
void Screen::Touch(int row, int first, int last) {
  DirtyRange& d = dirty_[row - 1];
  d.first = std::min(d.first, first);
  d.last = std::max(d.last, last);
  row_uniform_[row - 1] = false;
}

void Screen::Put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (!Inside(row, col)) return;
  Cell& cell = Ref(row, col);
  if (cell.ch == ch && cell.attr == attr) return;
  cell = {ch, attr};
  Touch(row, col, col);
}

// Has no bounds check: the caller must keep the text inside the row, as Print does.
void Screen::PutRun(int row, int col, std::string_view text, std::uint8_t attr) {
  Cell* cells = &Ref(row, col);
  int first = -1;
  int last = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell cell{static_cast<std::uint8_t>(text[i]), attr};
    if (cells[i] == cell) continue;
    cells[i] = cell;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
  }
  if (first >= 0) Touch(row, col + first, col + last);
}

void Screen::PutText(int row, int col, std::string_view text, std::uint8_t attr) {
  for (char c : text) Put(row, col++, static_cast<std::uint8_t>(c), attr);
}

void Screen::Fill(int row1, int col1, int row2, int col2, std::uint8_t ch, std::uint8_t attr) {
  row1 = std::max(row1, 1);
  col1 = std::max(col1, 1);
  row2 = std::min(row2, kScreenRows);
  col2 = std::min(col2, kScreenCols);
  // An empty row range just skips the loop, but a negative span would turn into a huge width.
  if (col1 > col2) return;
  // A row span at a time, marked from its first to its last changed cell:
  // a full-screen clear on a screen that is mostly blank already touches
  // only what it changes.
  const Cell fill{ch, attr};
  std::array<Cell, kScreenCols> filled;
  filled.fill(fill);
  const int span = col2 - col1 + 1;
  const auto width = static_cast<std::size_t>(span);
  const auto differs = [&](const Cell& c) { return c != fill; };
  const bool whole_rows = span == kScreenCols;
  for (int r = row1; r <= row2; ++r) {
    const auto index = static_cast<std::size_t>(r - 1);
    // Any earlier dirty range of the row stays as it was.
    if (whole_rows && row_uniform_[index] && row_fill_[index] == fill) continue;
    Cell* begin = &Ref(r, col1);
    if (std::memcmp(begin, filled.data(), width * sizeof(Cell)) != 0) {
      Cell* end = begin + width;
      Cell* first = std::find_if(begin, end, differs);
      // base() of the reverse search points one past the last differing cell, hence the -1 below:
      // changes in columns 4 and 9 of a full row give offsets 3 and 9, marked as 4..9.
      Cell* last =
          std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), differs)
              .base();
      std::fill(first, last, fill);
      Touch(r, col1 + static_cast<int>(first - begin), col1 + static_cast<int>(last - begin) - 1);
    }
    // Must follow Touch, which clears the mark.
    if (whole_rows) {
      row_uniform_[index] = true;
      row_fill_[index] = fill;
    }
  }
}

void Screen::ScrollUp(int row1, int col1, int row2, int col2, int lines, std::uint8_t attr) {
  row1 = std::max(row1, 1);
  col1 = std::max(col1, 1);
  row2 = std::min(row2, kScreenRows);
  col2 = std::min(col2, kScreenCols);
  if (row1 > row2 || col1 > col2 || lines <= 0) return;
  // Row spans at a time: a plain-mode run scrolls its region once for every
  // line it writes. A span that changes is marked whole; the terminal's
  // shadow copy sends only the cells that differ.
  const Cell blank{' ', attr};
  const auto width = static_cast<std::size_t>(col2 - col1) + 1;
  // Top down, so each source row is read before it is overwritten. With lines at or above the
  // height, every row is blanked.
  for (int r = row1; r <= row2; ++r) {
    Cell* to = &Ref(r, col1);
    const int from = r + lines;
    if (from <= row2) {
      const Cell* source = &Ref(from, col1);
      if (std::memcmp(to, source, width * sizeof(Cell)) == 0) continue;
      std::memmove(to, source, width * sizeof(Cell));
    } else {
      if (std::all_of(to, to + width, [&](const Cell& c) { return c == blank; })) continue;
      std::fill(to, to + width, blank);
    }
    Touch(r, col1, col2);
  }
}

void Screen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
  // Without this, the next Print would wrap first instead of writing at the requested cell.
  pending_ = false;
  Notify(TeletypeEvent::kCursorMoved, row_);
}

// The line end is announced before scrolling, while the finished row still stands in place. Below
// the text area the cursor moves down without scrolling, and on row 25 it only returns to column
// 1.
void Screen::NewLine() {
  Notify(TeletypeEvent::kLineEnd, row_);
  col_ = 1;
  pending_ = false;
  if (row_ == bottom_) {
    ScrollUp(top_, 1, bottom_, kScreenCols, 1, attr_);
  } else if (row_ < kScreenRows) {
    ++row_;
  }
}

void Screen::Print(std::string_view text, bool line_end) {
  // As many characters as the row has room for from the cursor go in at
  // once; a character after column 80 wraps first.
  for (std::string_view rest = text; !rest.empty();) {
    if (pending_) NewLine();
    // Five characters from column 78: room is 3, column 80 is filled and pending set; the next
    // pass wraps, writes two and leaves the cursor in column 3.
    const std::size_t room =
        static_cast<std::size_t>(kScreenCols) + 1 - static_cast<std::size_t>(col_);
    const std::string_view piece = rest.substr(0, room);
    PutRun(row_, col_, piece, attr_);
    rest.remove_prefix(piece.size());
    const int last = col_ + static_cast<int>(piece.size()) - 1;
    if (last == kScreenCols) {
      col_ = kScreenCols;
      pending_ = true;
    } else {
      col_ = last + 1;
    }
  }
  if (!text.empty()) Notify(TeletypeEvent::kPrinted, row_);
  if (line_end) NewLine();
}

void Screen::SetTextArea(int top, int bottom) {
  top = std::clamp(top, 1, kScreenRows);
  bottom = std::clamp(bottom, 1, kScreenRows);
  if (top > bottom) std::swap(top, bottom);
  top_ = top;
  bottom_ = bottom;
  Locate(top_, 1);
}

void Screen::Clear() {
  Fill(top_, 1, bottom_, kScreenCols, ' ', attr_);
  Notify(TeletypeEvent::kCleared, top_);
  Locate(top_, 1);
}

// Going through Put marks only cells that differ; cursor, colour and text area stay unchanged.
void Screen::Restore(const CellArray& cells) {
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& cell = cells[(r - 1) * kScreenCols + (c - 1)];
      Put(r, c, cell.ch, cell.attr);
    }
  }
}

void Screen::ClearDirty() { dirty_.fill(DirtyRange{}); }

void Screen::MarkAllDirty() { dirty_.fill(DirtyRange{1, kScreenCols}); }

// Stops at column 80, so Text(1, 78, 10) returns 3 bytes; positions before column 1 or on rows
// outside read as spaces.
std::string Screen::Text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length && c <= kScreenCols; ++c) {
    out.push_back(static_cast<char>(At(row, c).ch));
  }
  return out;
}

std::string Screen::RowText(int row) const { return Text(row, 1, kScreenCols); }

std::optional<std::pair<int, int>> Screen::Find(std::string_view text) const {
  // An empty text would otherwise match at row 1, column 1.
  if (text.empty()) return std::nullopt;
  for (int r = 1; r <= kScreenRows; ++r) {
    const std::string row = RowText(r);
    const auto at = row.find(text);
    if (at != std::string::npos) return std::pair{r, static_cast<int>(at) + 1};
  }
  return std::nullopt;
}

}  // namespace lk::platform
