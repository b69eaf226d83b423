// How one screen cell is spelt for a terminal: its glyph and its colours. Pure
// functions of the cell and of what the terminal can do, so every mapping is a
// table test.
//
// Glyphs: on a UTF-8 terminal every CP437 byte is its Unicode glyph as a DOS
// screen shows it (kCp437Glyphs). Elsewhere the lines, corners and shades
// become the terminal's alternate (line-drawing) character set where its acsc
// capability offers them, double lines as single ones, and everything else a
// plain ASCII stand-in. No cell ever produces a control byte.
//
// Colours: the attribute byte is DOS's (bits 0-3 foreground, 4-6 background,
// 7 blink). DOS numbers colours blue-first, ANSI red-first, so red and blue
// swap places; bright foregrounds use the bright codes 90-97, or bold where the
// terminal has only 8 colours; a true-colour terminal gets the exact VGA
// colours (brown is AA5500). Every attribute is sent whole, starting with a
// reset, so nothing of a previous attribute can leak into it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lk::platform {

enum class ColorMode { kMono, k8, k16, kTrue };

// What the cell output needs to know about the terminal.
struct TerminalCaps {
  bool utf8 = true;
  ColorMode color = ColorMode::k16;
  // The terminal's byte for each VT100 line-drawing letter ('q' horizontal,
  // 'x' vertical, 'l' top left corner, ...), 0 where acsc has none.
  std::array<char, 128> acs{};
  std::string acs_on;   // smacs
  std::string acs_off;  // rmacs
  std::string cursor_hide = "\x1b[?25l";
  std::string cursor_show = "\x1b[?25h";
  std::string erase_all = "\x1b[H\x1b[2J";
  // Auto margins that cannot be turned off and scroll at once: the bottom
  // right cell of the terminal must then never be written.
  bool avoid_last_cell = false;
};

// The VGA palette in DOS order, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The ANSI colour number of each of the 8 dark DOS colours.
inline constexpr std::array<int, 8> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// A glyph as it goes to the terminal: its bytes, and whether they are meant in
// the alternate character set.
struct Glyph {
  std::string bytes;
  bool alternate = false;
};

Glyph GlyphFor(std::uint8_t ch, const TerminalCaps& caps);

// The VT100 line-drawing letter that stands for a CP437 byte, or 0.
char LineDrawingLetter(std::uint8_t ch);
// The ASCII stand-in of a CP437 byte (printable ASCII stays itself).
char AsciiStandIn(std::uint8_t ch);

// The complete SGR sequence that sets an attribute byte.
std::string SgrFor(std::uint8_t attr, ColorMode mode);

// The sequence that puts the terminal's cursor on a cell (1-based).
std::string MoveTo(int row, int col);

}  // namespace lk::platform
