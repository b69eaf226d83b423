// A terminal emulator in memory (libvterm) for tests: bytes the program sends
// go in, and cells (glyph, colours, bold, blink) and the terminal's modes
// (alternate screen, cursor, mouse reporting) are read back, so output is
// judged by what a terminal would show rather than by its exact bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace lk::e2e {

struct TerminalCell {
  char32_t ch = 0;  // first code point; 0 for an empty cell
  int fg = -1;      // palette index, or -1 for the default or a direct colour
  int bg = -1;
  std::uint32_t fg_rgb = 0;  // the colour as RGB, whatever its kind
  std::uint32_t bg_rgb = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  std::string Utf8() const;
};

class VtermScreen {
 public:
  VtermScreen(int rows, int cols);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Write(std::string_view bytes);
  void Resize(int rows, int cols);

  // 1-based, as the program counts.
  TerminalCell At(int row, int col) const;
  std::string RowText(int row) const;  // UTF-8, empty cells as blanks
  bool Contains(std::string_view utf8) const;

  bool alternate_screen() const { return alternate_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  int mouse_mode() const { return mouse_mode_; }  // 0 off
  int cursor_row() const;
  int cursor_col() const;
  int bells() const { return bells_; }

 private:
  static int OnProperty(int prop, const void* value, void* self);
  static int OnBell(void* self);

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int cols_;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  int mouse_mode_ = 0;
  int bells_ = 0;
};

}  // namespace lk::e2e
