/*
 * Table-driven checks of three independent helpers: one reads typed text as a rounded double, one
 * narrows a double to sixteen signed bits or yields nothing, and one accepts or refuses a time of
 * day.
 */
#include "config/number_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lk::config {
namespace {

TEST(NumberEntryTest, ReadsTheLeadingNumberAndRoundsHalvesToEven) {
  struct Case {
    std::string text;
    double expected;
  };
  // Reading stops where the number can no longer continue, so "1,5" gives 1 and "3E+" gives 3. The
  // exponent counts before rounding: "15E-1" is 1.5, which goes to the even 2. Leading spaces are
  // skipped, a leading tab is not.
  const Case cases[] = {
      {"12", 12},   {"  7", 7},     {"+5", 5},     {"-3", -3},  {"2.5", 2},   {"3.5", 4},
      {"-2.5", -2}, {"-3.5", -4},   {"0.5", 0},    {"1.5", 2},  {".5", 0},    {"2.51", 3},
      {"2.49", 2},  {"1E2", 100},   {"1e2", 100},  {"5E-1", 0}, {"15E-1", 2}, {"2E+1", 20},
      {"12x", 12},  {"1,5", 1},     {"1 2", 1},    {"3E", 3},   {"3E+", 3},   {"", 0},
      {"abc", 0},   {"-", 0},       {".", 0},      {"-.", 0},   {"\t5", 0},   {"0x10", 0},
      {"9E9", 9e9}, {"-9E9", -9e9}, {"1e-400", 0}, {"007", 7},  {"1.", 1},    {"inf", 0},
      {"nan", 0},   {"--1", 0},     {"+-1", 0},    {"-0.4", 0},
  };
  for (const Case& c : cases) {
    // Zeros compare equal whatever their sign, so "-0.4" may yield -0.0.
    EXPECT_EQ(ReadRoundedNumber(c.text), c.expected) << "[" << c.text << "]";
  }
  EXPECT_EQ(ReadRoundedNumber("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadRoundedNumber("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(NumberEntryTest, OnlyNumbersOfSixteenBitsFit) {
  struct Case {
    double number;
    std::optional<std::int16_t> fitted;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // NaN fails every ordered comparison, so a test for "too small or too large" alone would let it
  // through.
  const Case cases[] = {
      {0, 0},
      {225, 225},
      {-1, -1},
      {32767, 32767},
      {32768, std::nullopt},
      {-32768, -32768},
      {-32769, std::nullopt},
      {9e9, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FitInt16(c.number), c.fitted) << c.number;
}

TEST(NumberEntryTest, TimesOfDayRunFrom0000To2359) {
  struct Case {
    std::string_view text;
    bool time;
  };
  // "-1:30" and "+1:30" have the right length and colon, so each digit position must be checked
  // too.
  const Case cases[] = {
      {"00:00", true},   {"00:01", true},  {"23:59", true},  {"12:30", true},  {"24:00", false},
      {"25:99", false},  {"23:60", false}, {"AB:CD", false}, {"1:30", false},  {"01:3", false},
      {"01:30 ", false}, {"0130", false},  {"", false},      {"-1:30", false}, {"01.30", false},
      {"0a:30", false},  {"01:3x", false}, {"+1:30", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTimeOfDay(c.text), c.time) << "[" << c.text << "]";
}

}  // namespace
}  // namespace lk::config
