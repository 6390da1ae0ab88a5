#include "geo/field_checks.h"

#include "base/numbers.h"

#include <cmath>

namespace zeb {
namespace {

// `limit` < 0: the field has no limit and never fails.
field_check normalised(std::string_view text, int width, double limit, std::string message)
{
    field_check result;
    const double value = field_value(text, width);
    result.text = zero_padded(value, width);
    if (limit >= 0 && value > limit) {
        result.passed = false;
        result.message = std::move(message);
    }
    return result;
}

}  // namespace

double field_value(std::string_view text, int width)
{
    const std::string_view cut = trim_blanks(text).substr(0, static_cast<std::size_t>(width));
    return round_to(std::fabs(text_value(cut)), 0);
}

field_check check_degrees(std::string_view text, int row)
{
    const double limit = degree_limit(row);
    return normalised(text, degree_width(row), limit,
                      "Degrees must be from 0 to " + number_text(static_cast<long long>(limit)));
}

field_check check_minutes(std::string_view text)
{
    return normalised(text, minute_width, minute_limit, "Minutes must be from 0 to 59");
}

field_check check_seconds(std::string_view text)
{
    return normalised(text, second_width, second_limit, "Seconds must be from 0 to 59");
}

field_check check_decim(std::string_view text)
{
    // Four characters can still name a large value ("9e99"): normalised, never refused.
    return normalised(text, decim_width, -1, {});
}

}  // namespace zeb
