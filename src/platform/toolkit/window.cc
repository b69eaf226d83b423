/*
 * Keeps numbered text windows as a stack of handles, bottom to top, with their records in fixed
 * slots; the last handle is the current window, to which printing and drawing go. Opening saves
 * the screen below, draws over it and pushes the handle, and closing puts the saved cells back. A
 * buried window needs more, because the cells saved by those above it may show parts of it. Stored
 * rectangles are the inside only; the frame lies one cell outside and the shadow beyond that.
 */
#include "platform/toolkit/window.h"

#include <algorithm>

#include "platform/toolkit/box_drawing.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

// The close box sits in the top frame line, one cell in from the corner.
constexpr int kCloseBoxOffset = 1;
constexpr int kCloseBoxWidth = 3;

bool ValidHandle(int handle) { return handle >= 1 && handle <= kMaxWindows; }

Window* Current(Toolkit& tk) {
  const int handle = CurrentWindow(tk);
  return handle == 0 ? nullptr : &tk.windows.slot[handle];
}

CellRect FrameOf(const Window& w) { return {w.row1 - 1, w.col1 - 1, w.row2 + 1, w.col2 + 1}; }

std::uint8_t FrameAttr(const Window& w) { return MakeAttributeByte(w.frame_fore, w.frame_back); }
std::uint8_t CurrentAttr(const Window& w) { return MakeAttributeByte(w.fore, w.back); }

void DrawTitle(Screen& screen, const Window& w) {
  const std::string_view title = std::string_view(w.title).substr(0, w.Width());
  const int start = w.col1 + (w.Width() - static_cast<int>(title.size())) / 2;
  screen.PutText(w.row1 - 1, start, title, FrameAttr(w));
}

void DrawCloseBox(Screen& screen, const Window& w) {
  // Needs an inside of at least 5 columns; OnCloseBox tests the same width, so a box that is not
  // drawn cannot be hit.
  if (w.Width() < kCloseBoxWidth + 2) return;
  const int col = w.col1 + kCloseBoxOffset;
  screen.Put(w.row1 - 1, col, '[', FrameAttr(w));
  screen.Put(w.row1 - 1, col + 1, 0xFE, MakeAttributeByte(w.highlight, w.frame_back));  // ■
  screen.Put(w.row1 - 1, col + 2, ']', FrameAttr(w));
}

void DrawWindow(Screen& screen, const Window& w) {
  const CellRect f = FrameOf(w);
  DrawFrame(screen, f.row1, f.col1, f.row2, f.col2, BorderForStyle(w.border_style), FrameAttr(w));
  screen.Fill(w.row1, w.col1, w.row2, w.col2, ' ', MakeAttributeByte(w.text_fore, w.text_back));
  // The title and then the close box go over the finished top frame line, so the box stays visible
  // on a long title.
  DrawTitle(screen, w);
  if (w.closable) DrawCloseBox(screen, w);
  CastShadow(screen, f.row1, f.col1, f.row2, f.col2);
}

SavedRegion SaveUnder(const Screen& screen, const Window& w) {
  const CellRect r = WithShadow(FrameOf(w));
  return SaveRegion(screen, r.row1, r.col1, r.row2, r.col2);
}

// Leaves the shadow out, since CloseBuried casts it afresh over the changed background.
SavedRegion SaveFrameArea(const Screen& screen, const Window& w) {
  const CellRect f = FrameOf(w);
  return SaveRegion(screen, f.row1, f.col1, f.row2, f.col2);
}

// Takes the window out of a stack that has others above it: peels those off,
// puts back what the window covered, and lays the others on again over the
// new background, each with a fresh shadow.
void CloseBuried(Toolkit& tk, std::size_t index) {
  Screen& screen = tk.screen();
  std::vector<int>& stack = tk.windows.stack;
  std::vector<SavedRegion> faces;
  // Goes from the top down: each restore uncovers the window below, so its face is complete when
  // saved. With the stack 1, 2, 3 and window 1 closing, faces holds 3, then 2.
  for (std::size_t i = stack.size() - 1; i > index; --i) {
    Window& above = tk.windows.slot[stack[i]];
    faces.push_back(SaveFrameArea(screen, above));
    RestoreRegion(screen, above.under);
  }
  RestoreRegion(screen, tk.windows.slot[stack[index]].under);
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
  // After the erase, index is the window that lay just above the closed one. Going upwards, each
  // new background is saved before the face covers it, and faces.back() is the face of the lowest
  // window still to be laid on.
  for (std::size_t i = index; i < stack.size(); ++i) {
    Window& above = tk.windows.slot[stack[i]];
    above.under = SaveUnder(screen, above);
    RestoreRegion(screen, faces.back());
    faces.pop_back();
    const CellRect f = FrameOf(above);
    CastShadow(screen, f.row1, f.col1, f.row2, f.col2);
  }
}

// Writes one character at the window cursor when it lies on the inside's
// columns, and moves the cursor on (never further than one past the edge).
void PutAtCursor(Screen& screen, Window& w, char ch) {
  if (w.cursor_col >= 1 && w.cursor_col <= w.Width()) {
    screen.Put(w.row1 - 1 + w.cursor_row, w.col1 - 1 + w.cursor_col, static_cast<std::uint8_t>(ch),
               CurrentAttr(w));
  }
  w.cursor_col = std::min(w.cursor_col + 1, w.Width() + 1);
}

void NextLine(Screen& screen, Window& w) {
  w.cursor_col = 1;
  // On the last row, or the frame line below it, the inside scrolls up by one row and the cursor
  // stays on the last row.
  if (w.cursor_row >= w.Height()) {
    screen.ScrollUp(w.row1, w.col1, w.row2, w.col2, 1, CurrentAttr(w));
    w.cursor_row = w.Height();
  } else {
    ++w.cursor_row;
  }
}

void PrintCut(Screen& screen, Window& w, std::string_view text) {
  for (char ch : text) PutAtCursor(screen, w, ch);
}

// Breaks the line only when a further character comes, so a text that just fills the row leaves
// the cursor one past the edge, and the line step in PrintInWindow adds no empty row.
void PrintWrapped(Screen& screen, Window& w, std::string_view text) {
  for (char ch : text) {
    if (w.cursor_col > w.Width()) NextLine(screen, w);
    PutAtCursor(screen, w, ch);
  }
}

// Word wrap: a word that does not fit on the rest of the line starts the next
// one (unless it is longer than a whole line, then it wraps by characters);
// blanks that reach the edge are dropped rather than starting a line.
void PrintWords(Screen& screen, Window& w, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const bool blank = text[i] == ' ';
    std::size_t end = i;
    while (end < text.size() && (text[end] == ' ') == blank) ++end;
    const std::string_view run = text.substr(i, end - i);
    if (blank) {
      for (char ch : run) {
        if (w.cursor_col <= w.Width()) PutAtCursor(screen, w, ch);
      }
    } else {
      // With width 20 and the cursor at column 15, room is 6, so a word of 7 moves to the next
      // row. At column 1 moving would only leave an empty row, so PrintWrapped breaks the word
      // there.
      const int room = w.Width() - w.cursor_col + 1;
      if (static_cast<int>(run.size()) > room && w.cursor_col > 1) NextLine(screen, w);
      PrintWrapped(screen, w, run);
    }
    i = end;
  }
}

void PrintCentred(Screen& screen, Window& w, std::string_view text) {
  text = text.substr(0, w.Width());
  // Replaces the column the cursor had: with width 20, 5 characters start at column 1 + 15 / 2 =
  // 8.
  w.cursor_col = 1 + (w.Width() - static_cast<int>(text.size())) / 2;
  PrintCut(screen, w, text);
}

}  // namespace

// Resets the records only; windows already on the screen stay drawn.
void InitWindows(Toolkit& tk) {
  tk.windows = WindowTable{};
  tk.controls = ControlTable{};
  tk.event = DialogEvent{};
}

int NextFreeWindow(const Toolkit& tk) {
  for (int h = 1; h <= kMaxWindows; ++h) {
    if (!tk.windows.slot[h].open) return h;
  }
  return 0;
}

bool OpenWindow(Toolkit& tk, const WindowSpec& spec) {
  const int handle = spec.handle;
  const auto [row1, col1, row2, col2] = spec.inner;
  if (!ValidHandle(handle)) return false;
  if (row1 < kWindowTopRow || row2 > kWindowBottomRow || row1 > row2) return false;
  if (col1 < kWindowLeftCol || col2 > kWindowRightCol || col1 > col2) return false;
  // An open window of this number goes first; otherwise its handle would be on the stack twice and
  // its saved screen lost. The checks come before this, so a refused call changes nothing.
  CloseWindow(tk, handle);
  Window& w = tk.windows.slot[handle];
  w = Window{};
  w.open = true;
  w.row1 = row1;
  w.col1 = col1;
  w.row2 = row2;
  w.col2 = col2;
  w.text_fore = w.fore = spec.text.fore;
  w.text_back = w.back = spec.text.back;
  w.frame_fore = spec.frame.fore;
  w.frame_back = spec.frame.back;
  w.highlight = spec.highlight;
  w.movable = spec.movable != 0;
  w.closable = spec.closable != 0;
  w.sizable = spec.sizable != 0;
  w.modal = spec.modal != 0;
  w.border_style = spec.border;
  w.title = std::string(spec.title);
  // Needs the rectangle set above and must run before DrawWindow, or the window would save its own
  // cells.
  w.under = SaveUnder(tk.screen(), w);
  DrawWindow(tk.screen(), w);
  tk.windows.stack.push_back(handle);
  return true;
}

void CloseWindow(Toolkit& tk, int handle) {
  if (!ValidHandle(handle) || !tk.windows.slot[handle].open) return;
  std::vector<int>& stack = tk.windows.stack;
  const auto it = std::find(stack.begin(), stack.end(), handle);
  if (it + 1 == stack.end()) {
    RestoreRegion(tk.screen(), tk.windows.slot[handle].under);
    stack.pop_back();
  } else {
    CloseBuried(tk, static_cast<std::size_t>(it - stack.begin()));
  }
  RemoveControls(tk, handle);
  tk.windows.slot[handle] = Window{};
}

void SetWindowCursor(Toolkit& tk, int row, int col) {
  Window* w = Current(tk);
  // Rows 0 and Height() + 1 are the frame lines, and column Width() + 1 is the place past the edge
  // where a full row leaves the cursor; positions further out are ignored.
  if (!w || row < 0 || row > w->Height() + 1 || col < 1 || col > w->Width() + 1) return;
  w->cursor_row = row;
  w->cursor_col = col;
}

void SetWindowColors(Toolkit& tk, int fore, int back) {
  Window* w = Current(tk);
  if (!w) return;
  w->fore = fore;
  w->back = back;
}

// A positive mode ends the line after the text, its negative leaves the cursor behind the text;
// centred has no negative form. An unknown mode prints nothing and does not move the cursor.
void PrintInWindow(Toolkit& tk, int mode, std::string_view text) {
  Window* w = Current(tk);
  if (!w) return;
  Screen& screen = tk.screen();
  switch (mode) {
    case kPrintCut:
    case -kPrintCut:
      PrintCut(screen, *w, text);
      break;
    case kPrintWrap:
    case -kPrintWrap:
      PrintWrapped(screen, *w, text);
      break;
    case kPrintWords:
    case -kPrintWords:
      PrintWords(screen, *w, text);
      break;
    case kPrintCentred:
      PrintCentred(screen, *w, text);
      break;
    default:
      return;
  }
  if (mode > 0) NextLine(screen, *w);
}

void DrawWindowRule(Toolkit& tk, int row) {
  Window* w = Current(tk);
  if (!w || row < 1 || row > w->Height()) return;
  DrawRule(tk.screen(), w->row1 - 1 + row, w->col1 - 1, w->col2 + 1,
           BorderForStyle(w->border_style), FrameAttr(*w));
}

void DrawWindowBox(Toolkit& tk, int row1, int col1, int row2, int col2) {
  Window* w = Current(tk);
  if (!w || row1 >= row2 || col1 >= col2) return;
  Screen& screen = tk.screen();
  const Window& win = *w;
  // Clips cell by cell, so a box reaching outside shows just its part within the window.
  auto put = [&](int r, int c, std::uint8_t ch) {
    if (r >= 1 && r <= win.Height() && c >= 1 && c <= win.Width()) {
      screen.Put(win.row1 - 1 + r, win.col1 - 1 + c, ch, CurrentAttr(win));
    }
  };
  const BorderGlyphs& g = kSingleBorder;
  for (int c = col1 + 1; c < col2; ++c) {
    put(row1, c, g.horizontal);
    put(row2, c, g.horizontal);
  }
  for (int r = row1 + 1; r < row2; ++r) {
    put(r, col1, g.vertical);
    put(r, col2, g.vertical);
  }
  put(row1, col1, g.top_left);
  put(row1, col2, g.top_right);
  put(row2, col1, g.bottom_left);
  put(row2, col2, g.bottom_right);
}

void ClearWindow(Toolkit& tk) {
  Window* w = Current(tk);
  if (!w) return;
  tk.screen().Fill(w->row1, w->col1, w->row2, w->col2, ' ', CurrentAttr(*w));
  w->cursor_row = 1;
  w->cursor_col = 1;
}

int WindowRowCount(const Toolkit& tk, int handle) {
  if (!ValidHandle(handle) || !tk.windows.slot[handle].open) return 0;
  return tk.windows.slot[handle].Height();
}

int CurrentWindow(const Toolkit& tk) {
  return tk.windows.stack.empty() ? 0 : tk.windows.stack.back();
}

int WindowAt(const Toolkit& tk, int row, int col) {
  const std::vector<int>& stack = tk.windows.stack;
  // Goes from the top of the stack down, so of overlapping windows the upper one answers; a frame
  // counts as part of its window, a shadow does not.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const CellRect f = FrameOf(tk.windows.slot[*it]);
    if (row >= f.row1 && row <= f.row2 && col >= f.col1 && col <= f.col2) return *it;
  }
  return 0;
}

bool OnCloseBox(const Window& window, int row, int col) {
  if (!window.open || !window.closable || window.Width() < kCloseBoxWidth + 2) return false;
  const int first = window.col1 + kCloseBoxOffset;
  return row == window.row1 - 1 && col >= first && col < first + kCloseBoxWidth;
}

}  // namespace lk::platform
