// Number answers of the node setup. The sysop types at most three characters
// and the answer is read as the leading number of the text: blanks first, an
// optional sign, digits, an optional decimal part and an optional exponent
// ("E" or "e", an optional sign and digits), stopping at the first character
// that does not fit; a text without such a number reads as 0. The number is
// then rounded to a whole one, halves to the even neighbour (2.5 gives 2, 3.5
// gives 4).
//
// The fields that keep these answers are 16-bit, and three characters with an
// exponent reach far beyond (9E9): such a number does not fit and is refused
// by the caller, never stored cut or wrapped.
//
// Times of day are answered as text of five characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lk::config {

// The leading number of the text, rounded half to even; may be infinite when
// the exponent is too large for a double.
double ReadRoundedNumber(std::string_view text);

// The number as a 16-bit field holds it, or nothing outside -32768..32767.
std::optional<std::int16_t> FitInt16(double number);

// A time of day as the setup times keep it: "hh:mm", 00:00 to 23:59.
bool IsTimeOfDay(std::string_view text);

}  // namespace lk::config
