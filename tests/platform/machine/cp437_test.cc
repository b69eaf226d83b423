/*
 * Checks the conversion between CP437 bytes and UTF-8 in both directions, the compile-time literal
 * and the glyph table.
 */
#include "platform/machine/cp437.h"

#include <gtest/gtest.h>

namespace lk::platform {
namespace {

TEST(Cp437Test, LiteralsConvertAtCompileTime) {
  static_assert("╔═╗"_cp437 == "\xC9\xCD\xBB");
  static_assert("█▄▀░"_cp437 == "\xDB\xDC\xDF\xB0");
  static_assert("abc"_cp437 == "abc");
  static_assert("☺⌂\u00A0"_cp437 == "\x01\x7F\xFF");
  // The size counts one byte per glyph: 12 here, where the UTF-8 source takes 20.
  EXPECT_EQ("┌─ Error! ─┐"_cp437.size(), 12u);
}

TEST(Cp437Test, EveryByteRoundTripsThroughUtf8) {
  // Byte 0 shares the blank glyph with 0x20, so a round trip cannot tell them apart.
  for (int b = 1; b < 255; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto back = Utf8ToCp437(Cp437ToUtf8(byte));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, byte) << b;
  }
}

TEST(Cp437Test, GlyphsOfControlBytesAreSymbols) {
  EXPECT_EQ(kCp437Glyphs[0x00], U' ');
  EXPECT_EQ(kCp437Glyphs[0x01], U'\u263A');
  EXPECT_EQ(kCp437Glyphs[0x1B], U'\u2190');
  EXPECT_EQ(kCp437Glyphs[0x7F], U'\u2302');
  EXPECT_EQ(kCp437Glyphs[0xFF], U' ');
  EXPECT_EQ(kCp437Glyphs[0xDB], U'\u2588');
}

TEST(Cp437Test, RejectsTextOutsideTheCodePage) {
  // The euro sign, a cut-off sequence, an overlong slash, a surrogate and an invalid byte.
  for (const char* bad : {"\xE2\x82\xAC", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
    EXPECT_FALSE(Utf8ToCp437(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace lk::platform
