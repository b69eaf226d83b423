// The PC text code page (CP437): every string the program shows or stores is a
// byte string in this code page, because the files it shares with the package's
// DOS programs are. Literals that hold box-drawing or block characters are
// written readably as UTF-8 with the _cp437 suffix and converted at compile time,
// so a typo in a glyph is a compile error rather than a wrong byte on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lk::platform {

// Unicode code point of each CP437 byte as a DOS screen shows it: 0x01-0x1F are
// the DOS symbols, 0x7F the house; 0x00 and 0xFF show as blanks.
extern const std::array<char32_t, 256> kCp437Glyphs;

namespace cp437_detail {

// The same table as kCp437Glyphs, usable in constant expressions; 0x00 is U+0000
// and 0xFF U+00A0 here so that conversion back is exact.
inline constexpr std::array<char32_t, 256> kCodePoints = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i,
// or returns 0xFFFFFFFF for a malformed sequence.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  constexpr char32_t kBad = 0xFFFFFFFF;
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const auto b0 = static_cast<unsigned char>(s[i]);
  const int extra = b0 < 0x80         ? 0
                    : (b0 >> 5) == 6  ? 1
                    : (b0 >> 4) == 14 ? 2
                    : (b0 >> 3) == 30 ? 3
                                      : -1;
  if (extra < 0) return kBad;
  char32_t cp = extra == 0 ? b0 : b0 & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const std::size_t at = i + static_cast<std::size_t>(k);
    if (at >= s.size()) return kBad;
    const auto b = static_cast<unsigned char>(s[at]);
    if ((b >> 6) != 2) return kBad;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Overlong forms and surrogates are not valid UTF-8.
  if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return kBad;
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// CP437 byte for a code point, or -1. ASCII maps to itself (so "\x01" stays 1).
constexpr int ByteForCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 0; b < 256; ++b) {
    if (kCodePoints[static_cast<std::size_t>(b)] == cp) return b;
  }
  return -1;
}

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT: implicit on purpose
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

template <Utf8Literal S>
consteval std::size_t Cp437Length() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < S.view().size(); ++n) {
    if (DecodeUtf8(S.view(), i) == 0xFFFFFFFF) throw "malformed UTF-8 in a _cp437 literal";
  }
  return n;
}

template <Utf8Literal S>
consteval std::array<char, Cp437Length<S>() + 1> ToCp437() {
  std::array<char, Cp437Length<S>() + 1> out{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < S.view().size();) {
    const int b = ByteForCodePoint(DecodeUtf8(S.view(), i));
    if (b < 0) throw "character not in code page 437 in a _cp437 literal";
    out[n++] = static_cast<char>(static_cast<unsigned char>(b));
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kStorage = ToCp437<S>();

}  // namespace cp437_detail

// "╔══╗"_cp437 is the four CP437 bytes C9 CD CD BB, converted at compile time.
template <cp437_detail::Utf8Literal S>
constexpr std::string_view operator""_cp437() {
  return {cp437_detail::kStorage<S>.data(), cp437_detail::kStorage<S>.size() - 1};
}

// Run-time conversion for text that arrives as UTF-8 (the text library source).
// Returns nothing when the text is not valid UTF-8 or holds a character that
// code page 437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// UTF-8 text of CP437 bytes as a DOS screen shows them (for tests and messages).
std::string Cp437ToUtf8(std::string_view cp437);

// Appends the UTF-8 encoding of one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace lk::platform
