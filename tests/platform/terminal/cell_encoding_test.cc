/*
 * Checks how one DOS cell becomes terminal output: the character byte through GlyphFor, the
 * attribute byte through SgrFor, and the position through MoveTo. The glyph depends on the
 * terminal's capabilities, and three helpers build the usual kinds: UTF-8, a VT100 alternate set,
 * and plain ASCII. A glyph carries its bytes and a flag telling whether the alternate set must be
 * switched on for them.
 */
#include "platform/terminal/cell_encoding.h"

#include <gtest/gtest.h>

namespace lk::platform {
namespace {

TerminalCaps Utf8Caps() { return TerminalCaps{}; }

// xterm's acsc: every VT100 letter maps onto itself.
TerminalCaps LineDrawingCaps() {
  TerminalCaps caps;
  caps.utf8 = false;
  // The string holds acsc pairs, a VT100 letter followed by the terminal's own character for it.
  // Both halves are equal here, so one assignment per character fills the table, and each pair
  // merely writes the same entry twice.
  for (char c : std::string_view("``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~")) {
    caps.acs[static_cast<std::size_t>(c)] = c;
  }
  caps.acs_on = "\x1b(0";
  caps.acs_off = "\x1b(B";
  return caps;
}

TerminalCaps AsciiCaps() {
  TerminalCaps caps;
  caps.utf8 = false;
  return caps;
}

TEST(CellEncodingTest, Utf8GlyphsAreTheDosScreensGlyphs) {
  struct Row {
    std::uint8_t ch;
    const char* utf8;
  };
  for (const Row& r : std::initializer_list<Row>{{0xC9, "╔"},
                                                 {0xCD, "═"},
                                                 {0xB0, "░"},
                                                 {0xDB, "█"},
                                                 {0x01, "☺"},
                                                 {0x1B, "←"},
                                                 {0x7F, "⌂"},
                                                 {0x82, "é"},
                                                 {0x00, " "},
                                                 {0xFF, " "},
                                                 {'A', "A"}}) {
    const Glyph g = GlyphFor(r.ch, Utf8Caps());
    // The byte is widened to int for the message, as a stream would print a std::uint8_t as a
    // character.
    EXPECT_EQ(g.bytes, r.utf8) << int{r.ch};
    EXPECT_FALSE(g.alternate);
  }
}

// Runs all 256 bytes through five kinds of terminal. A control character in the output would be
// acted on by the terminal instead of taking up one cell, and the cursor would no longer be where
// the frame expects it.
TEST(CellEncodingTest, NoByteEverBecomesAControlCharacter) {
  TerminalCaps hostile = LineDrawingCaps();
  hostile.acs['q'] = '\x1b';  // a broken acsc must not let ESC through
  hostile.acs['x'] = '\x7f';
  hostile.acs['l'] = '\x9b';  // an 8-bit CSI
  hostile.acs['k'] = '\x04';
  TerminalCaps console = LineDrawingCaps();  // a console mapping onto its own code page
  console.acs['a'] = '\xb1';
  for (const TerminalCaps& caps : {Utf8Caps(), LineDrawingCaps(), AsciiCaps(), hostile, console}) {
    for (int b = 0; b < 256; ++b) {
      const Glyph g = GlyphFor(static_cast<std::uint8_t>(b), caps);
      ASSERT_FALSE(g.bytes.empty()) << b;
      for (char c : g.bytes) {
        // Plain char may be signed, and a byte such as 0xB1 would then compare as negative.
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte " << b << " gives " << int{u};
        if (!caps.utf8) {
          // Without UTF-8 a high byte is allowed only in the alternate set, and only from 0xA0 up,
          // because 0x80 to 0x9F are the 8-bit control codes.
          EXPECT_TRUE(u < 0x80 || (g.alternate && u >= 0xA0)) << b;
        }
      }
    }
  }
  EXPECT_EQ(GlyphFor(0xB0, console).bytes, "\xb1");
  // 0xC9 asks for letter l, whose entry is the 8-bit CSI, so the glyph falls back to its ASCII
  // form.
  EXPECT_EQ(GlyphFor(0xC9, hostile).bytes, "+");
}

TEST(CellEncodingTest, LinesUseTheAlternateSetWhereTheTerminalHasIt) {
  struct Row {
    std::uint8_t ch;
    char drawn;  // with acsc
    bool alternate;
    char ascii;  // without
  };
  // The VT100 set has single lines only, so double 0xCD and single 0xC4 both come out as q, while
  // the ASCII forms still tell them apart as = and -.
  for (const Row& r : std::initializer_list<Row>{{0xC9, 'l', true, '+'},
                                                 {0xBB, 'k', true, '+'},
                                                 {0xC8, 'm', true, '+'},
                                                 {0xBC, 'j', true, '+'},
                                                 {0xCD, 'q', true, '='},
                                                 {0xC4, 'q', true, '-'},
                                                 {0xBA, 'x', true, '|'},
                                                 {0xC5, 'n', true, '+'},
                                                 {0xB1, 'a', true, '%'},
                                                 {0xDB, '#', false, '#'},  // xterm has no block
                                                 {0xDF, '#', false, '#'},
                                                 {0xF8, 'f', true, 'o'},
                                                 {0x82, 'e', false, 'e'},
                                                 {'z', 'z', false, 'z'}}) {
    const Glyph drawn = GlyphFor(r.ch, LineDrawingCaps());
    EXPECT_EQ(drawn.bytes, std::string(1, r.drawn)) << int{r.ch};
    EXPECT_EQ(drawn.alternate, r.alternate) << int{r.ch};
    const Glyph plain = GlyphFor(r.ch, AsciiCaps());
    EXPECT_EQ(plain.bytes, std::string(1, r.ascii)) << int{r.ch};
    EXPECT_FALSE(plain.alternate);
  }
}

TEST(CellEncodingTest, EveryBoxCharacterHasALineDrawingLetter) {
  // 0xB3 to 0xDA are the 40 box characters of the code page. The accepted letters are the four
  // corners, the cross, the two straight lines and the four tees.
  for (int b = 0xB3; b <= 0xDA; ++b) {
    const char letter = LineDrawingLetter(static_cast<std::uint8_t>(b));
    EXPECT_NE(std::string_view("jklmnqtuvwx").find(letter), std::string_view::npos) << b;
  }
}

TEST(CellEncodingTest, ColoursInEachMode) {
  struct Row {
    std::uint8_t attr;
    ColorMode mode;
    const char* sgr;
  };
  // Each sequence starts with 0, a reset, so nothing carries over from the cell before. For
  // example 0x9C splits into the blink bit, background 1 and foreground 12: the foreground becomes
  // 255;85;85, the background 0;0;170, and a 5 at the end turns blinking on.
  for (const Row& r : std::initializer_list<Row>{
           {0x07, ColorMode::k16, "\x1b[0;37;40m"},
           {0x1F, ColorMode::k16, "\x1b[0;97;44m"},  // white on blue: blue is ANSI 4
           {0x4E, ColorMode::k16, "\x1b[0;93;41m"},  // yellow on red: red is ANSI 1
           {0x06, ColorMode::k16, "\x1b[0;33;40m"},  // brown is ANSI yellow
           {0x31, ColorMode::k16, "\x1b[0;34;46m"},
           {0x8E, ColorMode::k16, "\x1b[0;93;40;5m"},  // the blink bit
           {0x0F, ColorMode::k8, "\x1b[0;1;37;40m"},   // bright as bold
           {0x79, ColorMode::k8, "\x1b[0;1;34;47m"},
           {0x06, ColorMode::kTrue, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
           {0x9C, ColorMode::kTrue, "\x1b[0;38;2;255;85;85;48;2;0;0;170;5m"},
           {0x70, ColorMode::kMono, "\x1b[0;7m"},
           {0x0F, ColorMode::kMono, "\x1b[0;1m"},
       }) {
    EXPECT_EQ(SgrFor(r.attr, r.mode), r.sgr) << int{r.attr};
  }
}

TEST(CellEncodingTest, CursorAddressing) {
  EXPECT_EQ(MoveTo(1, 1), "\x1b[1;1H");
  EXPECT_EQ(MoveTo(25, 80), "\x1b[25;80H");
}

}  // namespace
}  // namespace lk::platform
