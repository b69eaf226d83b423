/*
 * Creates, draws and finds the buttons and edit fields of windows, kept in tk.controls under
 * handles from 1. AddButton and AddEditField fill a slot for the current window and draw it;
 * PlaceButton settles a button's rectangle, which the hit tests later rely on. Positions are
 * relative to the window: PutInside turns them into screen cells and clips them, and CellInWindow
 * turns a screen cell back. Loose buttons use the same placing and drawing but have no slot, so
 * the caller keeps them and redraws them. RemoveControls empties the slots of one window.
 */
#include "platform/toolkit/controls.h"

#include <algorithm>
#include <optional>

#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

constexpr std::string_view kBadButtonMessage = "Cannot open button on window that can be re-sized!";
constexpr std::string_view kBadFieldMessage =
    "EditField cannot be opened on a window that can be re-sized!";

// Scroll bar glyphs: ▲ ▼ ◄ ► ░ █
constexpr std::uint8_t kArrowUp = 0x1E;
constexpr std::uint8_t kArrowDown = 0x1F;
constexpr std::uint8_t kArrowLeft = 0x11;
constexpr std::uint8_t kArrowRight = 0x10;
constexpr std::uint8_t kTrack = 0xB0;
constexpr std::uint8_t kThumb = 0xDB;
constexpr std::uint8_t kBullet = 0x07;  // •

// Arrows and at least one track cell.
constexpr int kMinScrollBarLength = 3;

// Push buttons have states 1 to 3, check boxes and option buttons 1 and 2. For the other kinds any
// state passes; PlaceButton later clamps that of a scroll bar to its track.
bool StateAllowed(int kind, int state) {
  if (kind < 1 || kind > 7) return false;
  if (kind == kPushButton) return state >= 1 && state <= 3;
  if (kind == kCheckBox || kind == kOptionButton) return state >= 1 && state <= 2;
  return true;
}

bool IsScrollBar(int kind) { return kind == kVerticalScrollBar || kind == kHorizontalScrollBar; }

// The cells between the two arrows: a vertical bar on rows 5 to 14 is 10 long and has a track of
// 8.
int TrackLength(const Button& b) {
  const int length = b.kind == kVerticalScrollBar ? b.row2 - b.row1 + 1 : b.col2 - b.col1 + 1;
  return length - 2;
}

// Turns the requested corners into the real ones, so that the far corner is never above or left of
// the near one. The caption must be set first, since it decides the width of push, check and
// option buttons.
void PlaceButton(Button& b, int row1, int col1, int row2, int col2) {
  const int caption = static_cast<int>(b.caption.size());
  b.row1 = row1;
  b.col1 = col1;
  b.row2 = std::max(row1, row2);
  switch (b.kind) {
    case kPushButton:
      // Four cells go to "< " and " >", so "OK" at column 1 reaches at least column 6. A wider
      // request is kept.
      b.col2 = std::max(col1 + caption + 3, col2);
      break;
    case kCheckBox:
    case kOptionButton:
      // The mark and a space, as in "[X] ", take four cells before the caption; the requested
      // right edge is ignored.
      b.col2 = col1 + caption + 3;
      break;
    case kVerticalScrollBar:
      b.row2 = std::max(row2, row1 + kMinScrollBarLength - 1);
      b.col2 = col1;
      break;
    case kHorizontalScrollBar:
      b.row2 = row1;
      b.col2 = std::max(col2, col1 + kMinScrollBarLength - 1);
      break;
    default:
      b.col2 = std::max(col1, col2);
      break;
  }
  // Has to follow the switch, because the track is measured from the final corners. The minimum
  // length of 3 leaves at least one track cell, so the clamp's bounds are in order.
  if (IsScrollBar(b.kind)) b.state = std::clamp(b.state, 1, TrackLength(b));
}

// Writes a cell of a window's inside (window-relative), clipped to it.
void PutInside(Toolkit& tk, const Window& w, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 1 || row > w.Height() || col < 1 || col > w.Width()) return;
  tk.screen().Put(w.row1 - 1 + row, w.col1 - 1 + col, ch, attr);
}

struct ButtonColours {
  std::uint8_t text;
  std::uint8_t highlight;
  std::uint8_t focus;
};

// The focus colour goes through ApartAttribute so that it still stands out from the text on a
// monochrome terminal.
ButtonColours ColoursOf(const Toolkit& tk, const Window& w) {
  const std::uint8_t text = MakeAttributeByte(w.text_fore, w.text_back);
  return {text, MakeAttributeByte(w.highlight, w.text_back),
          ApartAttribute(tk, FocusAttribute(w.text_fore, w.text_back, w.highlight), text)};
}

void DrawPushButton(Toolkit& tk, const Window& w, const Button& b, bool focused) {
  const ButtonColours c = ColoursOf(tk, w);
  const int width = b.col2 - b.col1 + 1;
  const int inner = width - 4;
  // Centres the caption, with an odd cell going to the right: width 10 leaves 6 inside, so "OK"
  // gets 2 spaces on each side and "Yes" gets 1 and 2. PlaceButton's minimum width keeps this from
  // going negative.
  const int pad = (inner - static_cast<int>(b.caption.size())) / 2;
  std::string face = "< " + std::string(static_cast<std::size_t>(pad), ' ') + b.caption;
  face.resize(static_cast<std::size_t>(width - 2), ' ');
  face += " >";
  for (int i = 0; i < width; ++i) {
    // The outer brackets show which button is the default and the cells between them show the
    // focus, so both can be seen at once on different buttons.
    const bool bracket = i == 0 || i == width - 1;
    std::uint8_t attr =
        bracket ? (b.state == kButtonDefault ? c.highlight : c.text) : (focused ? c.focus : c.text);
    // Overrides both, brackets included.
    if (b.state == kButtonPressed) attr = c.focus;
    PutInside(tk, w, b.row1, b.col1 + i,
              static_cast<std::uint8_t>(face[static_cast<std::size_t>(i)]), attr);
  }
}

void DrawMarkedButton(Toolkit& tk, const Window& w, const Button& b, bool focused) {
  const ButtonColours c = ColoursOf(tk, w);
  const bool on = b.state == 2;
  const bool check = b.kind == kCheckBox;
  const std::uint8_t mark = on ? (check ? 'X' : kBullet) : ' ';
  PutInside(tk, w, b.row1, b.col1, check ? '[' : '(', c.text);
  PutInside(tk, w, b.row1, b.col1 + 1, mark, c.text);
  PutInside(tk, w, b.row1, b.col1 + 2, check ? ']' : ')', c.text);
  PutInside(tk, w, b.row1, b.col1 + 3, ' ', c.text);
  // Only the caption takes the focus colour; the mark in front keeps the text colour.
  for (std::size_t i = 0; i < b.caption.size(); ++i) {
    PutInside(tk, w, b.row1, b.col1 + 4 + static_cast<int>(i),
              static_cast<std::uint8_t>(b.caption[i]), focused ? c.focus : c.text);
  }
}

void DrawScrollBar(Toolkit& tk, const Window& w, const Button& b) {
  const std::uint8_t attr = MakeAttributeByte(w.text_fore, w.text_back);
  const bool vertical = b.kind == kVerticalScrollBar;
  const int length = TrackLength(b) + 2;
  for (int i = 0; i < length; ++i) {
    // The state is the thumb's offset from the first arrow, so 1 is the first track cell. The
    // arrows are chosen afterwards and take the two ends.
    std::uint8_t ch = i == b.state ? kThumb : kTrack;
    if (i == 0) ch = vertical ? kArrowUp : kArrowLeft;
    if (i == length - 1) ch = vertical ? kArrowDown : kArrowRight;
    PutInside(tk, w, vertical ? b.row1 + i : b.row1, vertical ? b.col1 : b.col1 + i, ch, attr);
  }
}

// Gives null for a number out of range or a window that is not open; the drawing and hit tests
// then do nothing.
const Window* OwnerOf(const Toolkit& tk, int window) {
  if (window < 1 || window > kMaxWindows || !tk.windows.slot[window].open) return nullptr;
  return &tk.windows.slot[window];
}

// A screen cell in the coordinates controls are placed in: from 1 at the
// window's top-left frame corner.
struct WindowCell {
  int row;
  int col;
};

std::optional<WindowCell> CellInWindow(const Toolkit& tk, int window, int row, int col) {
  const Window* w = OwnerOf(tk, window);
  if (!w) return std::nullopt;
  // Undoes PutInside's offset: in a window whose row1 is 5, screen row 7 is row 3. The result is
  // not clipped and can be zero or negative.
  return WindowCell{row - w->row1 + 1, col - w->col1 + 1};
}

bool Covers(const Button& b, WindowCell at) {
  return at.row >= b.row1 && at.row <= b.row2 && at.col >= b.col1 && at.col <= b.col2;
}

}  // namespace

// Uses the window's background as the text colour and looks for a background that differs from it,
// first the highlight, then the text colour. Black on white with a bright white highlight gives
// white on black, since the highlight without its bright bit is white again. As 7 and 0 cannot
// both equal the window's background, the list always yields one.
std::uint8_t FocusAttribute(int fore, int back, int highlight) {
  for (int bg : {highlight & 7, fore & 7, 7, 0}) {
    if (bg != (back & 7)) return MakeAttributeByte(back & 15, bg);
  }
  return MakeAttributeByte(back & 15, kBlack);
}

// On a colour terminal the colour passes unchanged. On a monochrome one it becomes the reverse of
// `plain`: a black background where plain has another one, else a white one. The bright bit of
// `colour` is carried over.
std::uint8_t ApartAttribute(const Toolkit& tk, std::uint8_t colour, std::uint8_t plain) {
  if (!tk.machine.host().Monochrome()) return colour;
  const int fore = (colour & 8) != 0 ? kBrightWhite : kWhite;
  return BackgroundOf(plain) != 0 ? MakeAttributeByte(fore, kBlack)
                                  : MakeAttributeByte(fore & 8, kWhite);
}

Button LoosePushButton(std::string_view caption, int state, int row, int col) {
  Button b;
  b.used = true;
  b.kind = kPushButton;
  b.state = state;
  b.caption = std::string(caption.substr(0, kMaxCaptionLength));
  // The zero far corner leaves the size to the caption alone.
  PlaceButton(b, row, col, 0, 0);
  return b;
}

void DrawLooseButton(Toolkit& tk, int window, const Button& button, bool focused) {
  if (const Window* w = OwnerOf(tk, window)) DrawPushButton(tk, *w, button, focused);
}

bool LooseButtonAt(const Toolkit& tk, int window, const Button& button, int row, int col) {
  const std::optional<WindowCell> at = CellInWindow(tk, window, row, col);
  return at && Covers(button, *at);
}

// Spreads the buttons with equal gaps between them and at the edges, as far as whole cells allow.
// Widths 6 and 10 in 40 cells leave 24, so the gap is 8 and the columns are 9 and 23. An empty
// result means no buttons or too little room.
std::vector<int> ButtonRowColumns(const std::vector<int>& widths, int width) {
  int total = 0;
  for (int w : widths) total += w;
  const int n = static_cast<int>(widths.size());
  if (n == 0 || total + n - 1 > width) return {};
  // When the spare cells do not go round, the gap between buttons stays 1 and the edges give way:
  // two buttons of 6 in 13 cells start at columns 1 and 8.
  const int gap = std::max((width - total) / (n + 1), 1);
  int col = 1 + (width - total - gap * (n - 1)) / 2;
  std::vector<int> cols;
  for (int w : widths) {
    cols.push_back(col);
    col += w + gap;
  }
  return cols;
}

void AddButton(Toolkit& tk, const ButtonSpec& spec) {
  const auto [handle, state, caption, area, kind] = spec;
  // Checked before the window and the handle, so a bad kind or state ends the program even when no
  // window is open.
  if (!StateAllowed(kind, state)) ToolkitFatal(tk, kBadButtonMessage);
  const int window = CurrentWindow(tk);
  // These cases return quietly; kind 5 passes the check above but creates nothing.
  if (window == 0 || handle < 1 || handle > kMaxButtons || kind == 5) return;
  Button& b = tk.controls.button[handle];
  // Reusing a handle replaces its earlier button, even one that belongs to another window.
  b = Button{};
  b.used = true;
  b.window = window;
  b.kind = kind;
  b.state = state;
  b.caption = std::string(caption.substr(0, kMaxCaptionLength));
  PlaceButton(b, area.row1, area.col1, area.row2, area.col2);
  DrawButton(tk, handle, false);
}

void AddEditField(Toolkit& tk, const EditFieldSpec& spec) {
  const auto [handle, text, row, col, colors, visible_length, max_length] = spec;
  const auto [fore, back] = colors;
  const int window = CurrentWindow(tk);
  if (window == 0 || handle < 1 || handle > kMaxEditFields) return;
  const Window& w = tk.windows.slot[window];
  // Unlike a bad button, this only prints the message and the program goes on.
  if (w.sizable) {
    tk.screen().Print(kBadFieldMessage, true);
    return;
  }
  // Also keeps the clamp of the visible length valid: with col inside the window, at least one
  // cell is left to its right edge.
  if (row < 1 || row > w.Height() || col < 1 || col > w.Width()) return;
  EditField& f = tk.controls.field[handle];
  f = EditField{};
  f.used = true;
  f.window = window;
  f.row = row;
  f.col = col;
  // Black on black stands for the window's own colours.
  f.fore = fore == 0 && back == 0 ? w.text_fore : fore;
  f.back = fore == 0 && back == 0 ? w.text_back : back;
  // Cut at the window's right edge: from column 25 of a window 30 wide, a length of 10 becomes 6.
  f.visible_length = std::clamp(visible_length, 1, w.Width() - col + 1);
  f.line.max_length = std::clamp(max_length, 1, kMaxEditLength);
  f.line.text = std::string(text.substr(0, static_cast<std::size_t>(f.line.max_length)));
  f.line.proposal = !f.line.text.empty();
  SetCaret(f.line, 0, f.visible_length);
  DrawEditField(tk, handle, false);
}

// An unused handle and an empty field both give an empty string.
std::string ReadEditField(const Toolkit& tk, int handle) {
  if (handle < 1 || handle > kMaxEditFields || !tk.controls.field[handle].used) return {};
  return tk.controls.field[handle].line.text;
}

// 0 means there is no such button; push, check and option buttons and scroll bars are created with
// states from 1.
int ButtonStateOf(const Toolkit& tk, int handle) {
  if (handle < 1 || handle > kMaxButtons || !tk.controls.button[handle].used) return 0;
  return tk.controls.button[handle].state;
}

// The handle is used as an index unchecked, so callers must pass one within the table. A button of
// a kind not listed here draws nothing, yet ButtonAt still finds it.
void DrawButton(Toolkit& tk, int handle, bool focused) {
  const Button& b = tk.controls.button[handle];
  const Window* w = OwnerOf(tk, b.window);
  if (!b.used || !w) return;
  if (b.kind == kPushButton) DrawPushButton(tk, *w, b, focused);
  if (b.kind == kCheckBox || b.kind == kOptionButton) DrawMarkedButton(tk, *w, b, focused);
  if (IsScrollBar(b.kind)) DrawScrollBar(tk, *w, b);
}

void DrawEditField(Toolkit& tk, int handle, bool focused) {
  const EditField& f = tk.controls.field[handle];
  const Window* w = OwnerOf(tk, f.window);
  if (!f.used || !w) return;
  const std::string shown = VisibleText(f.line, f.visible_length);
  const std::uint8_t attr = MakeAttributeByte(f.fore, f.back);
  // The first key replaces a proposal, so it shows as selected text: the
  // characters it has in view, in the colours of a list's selection.
  const std::uint8_t selected =
      ApartAttribute(tk, FocusAttribute(f.fore, f.back, w->highlight), attr);
  // Counted from the first visible cell: 12 characters scrolled by 3 end at 9. Without a proposal
  // it is 0 and no cell is selected.
  const int proposal_end =
      f.line.proposal ? static_cast<int>(f.line.text.size()) - f.line.scroll : 0;
  for (int i = 0; i < f.visible_length; ++i) {
    PutInside(tk, *w, f.row, f.col + i,
              static_cast<std::uint8_t>(shown[static_cast<std::size_t>(i)]),
              i < proposal_end ? selected : attr);
  }
  if (!focused) return;
  Screen& screen = tk.screen();
  // The caret counts from the start of the text, so the scroll comes off: caret 7 with scroll 5 is
  // the field's third cell.
  screen.Locate(w->row1 - 1 + f.row, w->col1 - 1 + f.col + f.line.caret - f.line.scroll);
  screen.SetCursorVisible(true);
}

void DrawControls(Toolkit& tk, int window, int focus_button, int focus_field) {
  for (int h = 1; h <= kMaxButtons; ++h) {
    if (tk.controls.button[h].used && tk.controls.button[h].window == window) {
      DrawButton(tk, h, h == focus_button);
    }
  }
  for (int h = 1; h <= kMaxEditFields; ++h) {
    if (tk.controls.field[h].used && tk.controls.field[h].window == window && h != focus_field) {
      DrawEditField(tk, h, false);
    }
  }
  // The focused field last, so the caret is where it ends up.
  if (focus_field >= 1 && focus_field <= kMaxEditFields &&
      tk.controls.field[focus_field].window == window) {
    DrawEditField(tk, focus_field, true);
  }
}

// Where buttons overlap, the lowest handle wins; 0 means none.
int ButtonAt(const Toolkit& tk, int window, int row, int col) {
  const std::optional<WindowCell> at = CellInWindow(tk, window, row, col);
  if (!at) return 0;
  for (int h = 1; h <= kMaxButtons; ++h) {
    const Button& b = tk.controls.button[h];
    if (b.used && b.window == window && Covers(b, *at)) return h;
  }
  return 0;
}

// A field is one row high and covers its whole visible length, filled or not: column 5 with length
// 3 takes columns 5 to 7.
int EditFieldAt(const Toolkit& tk, int window, int row, int col) {
  const std::optional<WindowCell> at = CellInWindow(tk, window, row, col);
  if (!at) return 0;
  for (int h = 1; h <= kMaxEditFields; ++h) {
    const EditField& f = tk.controls.field[h];
    if (f.used && f.window == window && at->row == f.row && at->col >= f.col &&
        at->col < f.col + f.visible_length) {
      return h;
    }
  }
  return 0;
}

// Only the slots are cleared, which frees their handles for reuse; the cells on the screen stay as
// they are.
void RemoveControls(Toolkit& tk, int window) {
  for (Button& b : tk.controls.button) {
    if (b.window == window) b = Button{};
  }
  for (EditField& f : tk.controls.field) {
    if (f.window == window) f = EditField{};
  }
}

}  // namespace lk::platform
