#include "config/number_entry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lk::config {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The characters of the leading number: [sign] digits [. digits] [E [sign]
// digits]. An exponent letter without digits after it is not part of it.
std::string_view LeadingNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa = i;
  i = SkipDigits(text, i);
  if (i < text.size() && text[i] == '.') i = SkipDigits(text, i + 1);
  // "-" or "." alone holds no digit and so no number.
  if (text.substr(mantissa, i - mantissa).find_first_of("0123456789") == std::string_view::npos) {
    return {};
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && IsDigit(text[e])) i = SkipDigits(text, e);
  }
  return text.substr(start, i - start);
}

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

double ReadRoundedNumber(std::string_view text) {
  std::string number(LeadingNumber(text));
  if (number.empty()) return 0;
  // from_chars takes no leading "+"; it also ignores the locale, whose
  // decimal point may be a comma.
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  const std::from_chars_result read =
      std::from_chars(number.data(), number.data() + number.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    // Too large (or too small) for a double: the sign and the exponent tell
    // which.
    const bool tiny =
        number.find("e-") != std::string::npos || number.find("E-") != std::string::npos;
    if (tiny) return 0;
    return number[0] == '-' ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
  }
  return RoundHalfEven(value);
}

std::optional<std::int16_t> FitInt16(double number) {
  if (!(number >= std::numeric_limits<std::int16_t>::min() &&
        number <= std::numeric_limits<std::int16_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(number);
}

bool IsTimeOfDay(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return false;
  for (std::size_t i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  return hours <= 23 && minutes <= 59;
}

}  // namespace lk::config
