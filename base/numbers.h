#pragma once
// Rounding and the number conversions that every text and file of the
// program uses. All of them are independent of the locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

// Rounds to `decimals` places, halves away from zero.
double round_to(double value, int decimals);

// The value of the number a text begins with; blanks, tabs and line feeds
// are ignored wherever they stand, "." is the decimal point, an exponent
// may follow. A text that starts with no number gives 0.
double text_value(std::string_view text);

// A whole number (halves away from zero) with leading zeros up to `digits`.
std::string zero_padded(double value, int digits);

// A whole number with a leading blank when it is not negative.
std::string number_text(long long value);

// A real rounded to 15 significant digits, without trailing zeros or
// exponent, "." as the decimal point and a 0 before it below 1.
std::string real_text(double value);

// A heading as the scenery source writes it: real_text with a leading
// blank when the value is not negative.
std::string heading_text(double value);

// Rounds to a whole number, halves to the even neighbour; failure 6 when
// the result lies outside the 16-bit range.
std::int16_t round_even_to_int16(double value);

// The strict conversion of a text to a 16-bit integer: blanks around the
// number, a fraction rounded half to even. Failure 13 for a text that is
// not a number (an empty one included), 6 for one out of range.
std::int16_t to_int16_strict(std::string_view text);

// Characters `from` to `to` of a text, counted from 1, as far as the text
// has them; `to` may lie past its end.
std::string characters(std::string_view text, std::size_t from, std::size_t to);
std::string_view characters_view(std::string_view text, std::size_t from, std::size_t to);

// The text without leading and trailing blanks.
std::string_view trim_blanks(std::string_view text);

}  // namespace zeb
