// What reaches the terminal, over any screen contents: the input writes cells
// (row, column, character, attribute, four bytes each) and every so often a
// frame goes out, as the terminal host sends them, for a UTF-8 or a
// line-drawing terminal in any colour mode and size. Whatever the cells hold:
// the output's only control byte is ESC, and every ESC starts one of the
// sequences the frame builder means (cursor moves, colours, erasing, the
// cursor's visibility, the character set); a non-UTF-8 terminal gets ASCII
// only; and on a UTF-8 terminal of full size an emulated terminal then shows
// every cell as its code page glyph.
#include <cstddef>
#include <cstdint>
#include <string>

#include "e2e/vterm_screen.h"
#include "fuzz/fuzz_support.h"
#include "platform/machine/cp437.h"
#include "platform/machine/screen.h"
#include "platform/terminal/frame_builder.h"

namespace {

using lk::platform::kScreenCols;
using lk::platform::kScreenRows;

lk::platform::TerminalCaps Caps(int choice) {
  lk::platform::TerminalCaps caps;
  caps.utf8 = (choice & 1) == 0;
  caps.color = static_cast<lk::platform::ColorMode>((choice >> 1) & 3);
  if (!caps.utf8) {
    caps.acs_on = "\x1b(0";
    caps.acs_off = "\x1b(B";
    for (char c : std::string_view("jklmnqtuvwxa`~")) caps.acs[static_cast<std::size_t>(c)] = c;
  }
  caps.avoid_last_cell = (choice & 8) != 0;
  return caps;
}

lk::platform::TerminalLayout Layout(int choice) {
  switch ((choice >> 4) & 3) {
    case 1:
      return {24, 80};
    case 2:
      return {30, 100};
    case 3:
      return {20, 60};
    default:
      return {25, 80};
  }
}

// Where the sequence starting at `at` (an ESC) ends, or 0 when it is not one
// of ours.
std::size_t SequenceEnd(const std::string& out, std::size_t at) {
  if (at + 2 >= out.size() + 1) return 0;
  const char kind = out[at + 1];
  if (kind == '(')
    return at + 2 < out.size() && (out[at + 2] == '0' || out[at + 2] == 'B') ? at + 3 : 0;
  if (kind != '[') return 0;
  std::size_t i = at + 2;
  while (i < out.size() && ((out[i] >= '0' && out[i] <= '9') || out[i] == ';' || out[i] == '?'))
    ++i;
  if (i >= out.size()) return 0;
  return std::string_view("HmJKlh").find(out[i]) != std::string_view::npos ? i + 1 : 0;
}

void CheckBytes(const std::string& out, bool utf8, const std::string& shown) {
  for (std::size_t i = 0; i < out.size();) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1B) {
      const std::size_t end = SequenceEnd(out, i);
      LK_FUZZ_CHECK(end != 0, shown + "\n  output: " + lk::fuzz::Shown(out.substr(i, 24)));
      i = end;
      continue;
    }
    LK_FUZZ_CHECK(b >= 0x20 && b != 0x7F, shown + "\n  byte " + std::to_string(b));
    if (!utf8) LK_FUZZ_CHECK(b < 0x80, shown + "\n  byte " + std::to_string(b));
    if (utf8 && b >= 0x80) {
      // No C1 control (U+0080..U+009F, encoded C2 80..C2 9F) either.
      LK_FUZZ_CHECK(
          !(b == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xA0),
          shown);
    }
    ++i;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string shown = lk::fuzz::Shown(
      std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64)));
  const lk::platform::TerminalCaps caps = Caps(data[0]);
  const lk::platform::TerminalLayout layout = Layout(data[0]);
  const bool compare = caps.utf8 && layout.fit() == lk::platform::TerminalLayout::Fit::kWhole &&
                       !caps.avoid_last_cell;
  lk::platform::Screen screen;
  lk::platform::TerminalShadow shadow;
  if (data[0] & 0x40) {
    // A terminal already cleared and showing the blank screen, as after the
    // first frame: the frames then carry only what the input changes.
    shadow.erased = true;
    shadow.cells = screen.Cells();
    shadow.row_known.fill(true);
    screen.ClearDirty();
  }
  lk::e2e::VtermScreen terminal(layout.rows(), layout.cols());
  auto present = [&] {
    const std::string out = lk::platform::BuildFrame(shadow, screen, caps, layout);
    screen.ClearDirty();
    CheckBytes(out, caps.utf8, shown);
    if (compare) terminal.Write(out);
  };
  for (std::size_t at = 1; at + 4 <= size; at += 4) {
    const int row = data[at] % kScreenRows + 1;
    const int col = data[at + 1] % kScreenCols + 1;
    screen.Put(row, col, data[at + 2], data[at + 3]);
    if (data[at] >= 0xF0) present();
  }
  present();
  if (!compare) return 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::uint8_t ch = screen.At(row, col).ch;
      const char32_t want = ch == 0 || ch == 0xFF ? U' ' : lk::platform::kCp437Glyphs[ch];
      const char32_t got = terminal.At(row, col).ch == 0 ? U' ' : terminal.At(row, col).ch;
      LK_FUZZ_CHECK(got == want, shown + "\n  row " + std::to_string(row) + " col " +
                                     std::to_string(col) + " byte " + std::to_string(ch));
    }
  }
  return 0;
}
