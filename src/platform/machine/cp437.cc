/*
 * Converts text between UTF-8 and CP437 at run time. Incoming text goes through the decoder and
 * table that the compile-time literals also use, and the first bad sequence or unmapped character
 * rejects the whole string. Outgoing bytes are looked up in kCp437Glyphs and encoded one at a time
 * by AppendUtf8. Bytes 00 and FF become spaces on the way out, so converting them back gives 20h.
 */
#include "platform/machine/cp437.h"

namespace lk::platform {

namespace {

constexpr std::array<char32_t, 256> MakeGlyphs() {
  auto glyphs = cp437_detail::kCodePoints;
  glyphs[0x00] = U' ';
  glyphs[0xFF] = U' ';
  return glyphs;
}

}  // namespace

const std::array<char32_t, 256> kCp437Glyphs = MakeGlyphs();

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // DecodeUtf8 moves i forward only on success, so a failure has to leave the loop at once.
    const char32_t cp = cp437_detail::DecodeUtf8(utf8, i);
    if (cp == 0xFFFFFFFF) return std::nullopt;
    const int b = cp437_detail::ByteForCodePoint(cp);
    if (b < 0) return std::nullopt;
    out.push_back(static_cast<char>(static_cast<unsigned char>(b)));
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+2554 becomes E2 95 94.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // Where char is signed, bytes from 80h up would be negative indexes without the cast.
  for (char c : cp437) AppendUtf8(out, kCp437Glyphs[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace lk::platform
