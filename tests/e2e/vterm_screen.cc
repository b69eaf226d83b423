/*
 * Feeds a program's output to libvterm and reads back the screen it produces. Write pushes bytes
 * through the parser, which fills the cell grid and calls OnProperty and OnBell; At reads one
 * cell, RowText joins a row of them and Contains searches the rows. Callers count from 1 and
 * libvterm from 0, so At and the cursor getters shift by one.
 */
#include "e2e/vterm_screen.h"

#include <vterm.h>

#include "platform/machine/cp437.h"

namespace lk::e2e {

namespace {

// The colour is taken by value because the conversion overwrites it in place. Red 1, green 2, blue
// 3 give 0x010203.
std::uint32_t Rgb(const VTermScreen* screen, VTermColor c) {
  vterm_screen_convert_color_to_rgb(screen, &c);
  return (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

int Index(const VTermColor& c, bool is_default) {
  if (is_default || !VTERM_COLOR_IS_INDEXED(&c)) return -1;
  return c.indexed.idx;
}

}  // namespace

std::string TerminalCell::Utf8() const {
  std::string out;
  platform::AppendUtf8(out, ch == 0 ? U' ' : ch);
  return out;
}

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // The table is static because libvterm keeps the pointer, not a copy. Entries go by position, so
  // a handler must stay in its slot.
  static const VTermScreenCallbacks kCallbacks = {
      nullptr,
      nullptr,
      nullptr,
      [](VTermProp prop, VTermValue* value, void* self) { return OnProperty(prop, value, self); },
      [](void* self) { return OnBell(self); },
      nullptr,
      nullptr,
      nullptr,
  };
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without an alternate buffer libvterm refuses the switch, and alternate_screen_ would stay
  // false.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

int VtermScreen::OnProperty(int prop, const void* value, void* self) {
  auto* me = static_cast<VtermScreen*>(self);
  const auto* v = static_cast<const VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      me->alternate_screen_ = v->boolean != 0;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      me->cursor_visible_ = v->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      me->mouse_mode_ = v->number;
      break;
    default:
      break;
  }
  return 1;
}

int VtermScreen::OnBell(void* self) {
  ++static_cast<VtermScreen*>(self)->bells_;
  return 1;
}

void VtermScreen::Write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

// A position off the grid leaves c zeroed, which reads as an empty cell.
TerminalCell VtermScreen::At(int row, int col) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  TerminalCell out;
  out.ch = c.chars[0];
  out.fg = Index(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
  out.bg = Index(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
  out.fg_rgb = Rgb(screen_, c.fg);
  out.bg_rgb = Rgb(screen_, c.bg);
  out.bold = c.attrs.bold != 0;
  out.blink = c.attrs.blink != 0;
  out.reverse = c.attrs.reverse != 0;
  return out;
}

std::string VtermScreen::RowText(int row) const {
  std::string out;
  for (int col = 1; col <= cols_; ++col) out += At(row, col).Utf8();
  return out;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
bool VtermScreen::Contains(std::string_view utf8) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(utf8) != std::string::npos) return true;
  }
  return false;
}

int VtermScreen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermScreen::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace lk::e2e
