#include "platform/terminal/cell_encoding.h"

#include "platform/machine/cp437.h"

namespace lk::platform {

namespace {

// ASCII stand-ins: the first 32 for the DOS symbols of the control bytes, the
// last 128 for the upper half of the code page (accents dropped, lines as
// - | + and =, shades and blocks as : % #).
constexpr std::string_view kLowStandIns = " oo****.*oomfdd*><|!PS_|^v><L-^v";
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>"
    ":%#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(kLowStandIns.size() == 32 && kHighStandIns.size() == 128);

constexpr std::array<char, 256> MakeStandIns() {
  std::array<char, 256> out{};
  for (int b = 0; b < 256; ++b) {
    const auto i = static_cast<std::size_t>(b);
    if (b < 32) {
      out[i] = kLowStandIns[i];
    } else if (b == 0x7F) {
      out[i] = '^';  // the house
    } else if (b < 128) {
      out[i] = static_cast<char>(b);
    } else {
      out[i] = kHighStandIns[i - 128];
    }
  }
  return out;
}
constexpr std::array<char, 256> kStandIns = MakeStandIns();

// The box-drawing block 0xB3-0xDA by the VT100 letter of its shape; double
// and mixed lines share the single line's letter.
constexpr std::string_view kBoxLetters = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(kBoxLetters.size() == 0xDA - 0xB3 + 1);

struct LetterOf {
  std::uint8_t ch;
  char letter;
};
constexpr std::array<LetterOf, 19> kOtherLetters = {{
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'},
    {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},
    {0xDB, '0'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF8, 'f'}, {0xF9, '~'},
}};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendRgb(std::string& out, int base, std::uint32_t rgb) {
  out += ';';
  AppendNumber(out, base);
  out += ";2;";
  AppendNumber(out, static_cast<int>((rgb >> 16) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>(rgb & 0xFF));
}

}  // namespace

char LineDrawingLetter(std::uint8_t ch) {
  if (ch >= 0xB3 && ch <= 0xDA) return kBoxLetters[ch - 0xB3];
  for (const LetterOf& l : kOtherLetters) {
    if (l.ch == ch) return l.letter;
  }
  return 0;
}

char AsciiStandIn(std::uint8_t ch) { return kStandIns[ch]; }

Glyph GlyphFor(std::uint8_t ch, const TerminalCaps& caps) {
  Glyph g;
  if (caps.utf8) {
    AppendUtf8(g.bytes, kCp437Glyphs[ch]);
    return g;
  }
  const char letter = LineDrawingLetter(ch);
  if (letter != 0 && !caps.acs_on.empty()) {
    const char mapped = caps.acs[static_cast<unsigned char>(letter)];
    // acsc may map a letter onto a control byte (a console's own symbols);
    // neither a C0 nor a C1 control may go out.
    const auto byte = static_cast<unsigned char>(mapped);
    if (byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F)) {
      g.bytes.assign(1, mapped);
      g.alternate = true;
      return g;
    }
  }
  g.bytes.assign(1, AsciiStandIn(ch));
  return g;
}

std::string SgrFor(std::uint8_t attr, ColorMode mode) {
  const int fore = attr & 15;
  const int back = (attr >> 4) & 7;
  const bool blink = (attr & 0x80) != 0;
  std::string out = "\x1b[0";
  switch (mode) {
    case ColorMode::kTrue:
      AppendRgb(out, 38, kVgaPalette[static_cast<std::size_t>(fore)]);
      AppendRgb(out, 48, kVgaPalette[static_cast<std::size_t>(back)]);
      break;
    case ColorMode::k16:
      out += ';';
      AppendNumber(out, (fore < 8 ? 30 : 90) + kDosToAnsi[static_cast<std::size_t>(fore & 7)]);
      out += ';';
      AppendNumber(out, 40 + kDosToAnsi[static_cast<std::size_t>(back)]);
      break;
    case ColorMode::k8:
      if (fore >= 8) out += ";1";
      out += ';';
      AppendNumber(out, 30 + kDosToAnsi[static_cast<std::size_t>(fore & 7)]);
      out += ';';
      AppendNumber(out, 40 + kDosToAnsi[static_cast<std::size_t>(back)]);
      break;
    case ColorMode::kMono:
      // Without colours, brightness shows as bold and a coloured background
      // as reverse video, which keeps highlights and bars apart.
      if (fore >= 8) out += ";1";
      if (back != 0) out += ";7";
      break;
  }
  if (blink) out += ";5";
  out += 'm';
  return out;
}

std::string MoveTo(int row, int col) {
  std::string out = "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, col);
  out += 'H';
  return out;
}

}  // namespace lk::platform
