#pragma once
// The checks of the coordinate entry fields: each normalises a field's
// text to its width and tests its range.

#include <string>
#include <string_view>

namespace zeb {

struct field_check {
    std::string text;     // the normalised field text
    bool passed = true;
    std::string message;  // shown when the check failed
};

// Row 0 is the latitude, row 1 the longitude.
field_check check_degrees(std::string_view text, int row);
field_check check_minutes(std::string_view text);
field_check check_seconds(std::string_view text);
field_check check_decim(std::string_view text);

// The widths of the fields and the highest values their checks let through
// (the ten-thousandths have no limit).
constexpr int degree_width(int row)
{
    return row == 0 ? 2 : 3;
}
constexpr double degree_limit(int row)
{
    return row == 0 ? 90 : 180;
}
inline constexpr int minute_width = 2, second_width = 2, decim_width = 4;
inline constexpr double minute_limit = 59, second_limit = 59;

// The value a check normalises a field's text to, without making the text:
// the first `width` characters after the leading blanks, without a sign,
// rounded to a whole number.
double field_value(std::string_view text, int width);

}  // namespace zeb
