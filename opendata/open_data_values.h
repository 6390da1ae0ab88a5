#pragma once
// The values of the open data as the import reads them: numbers that are
// given, missing or no numbers at all, and decimal positions.

#include <string>
#include <string_view>

namespace zeb {

// A number field of the open data: given or not, and when given, whether
// it reads whole as a finite number ("nan", "inf", "1e400" and "12abc" do
// not).
struct number_field {
    enum { absent, not_a_number, given } state = absent;
    double value = 0;
    std::string text;  // as written, cut for a message
    bool is_given() const { return state == given; }
};

number_field number_in(std::string_view field);

// "the airport's elevation "nan" (not a number)"
std::string not_a_number(const std::string& what, const number_field& n);

// Whether a latitude and a longitude are both given and within the globe.
bool on_the_globe(const number_field& latitude, const number_field& longitude);

// A decimal position as the 14- or 15-character text, seconds rounded to
// four places.
std::string position_text(double degrees, bool latitude);

}  // namespace zeb
