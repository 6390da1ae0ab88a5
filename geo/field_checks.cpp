#include "geo/field_checks.h"

#include "base/numbers.h"

#include <cmath>

namespace zeb {
namespace {

// `limit` < 0: the field has no limit and never fails.
field_check normalised(std::string_view text, int width, double limit, std::string message)
{
    field_check result;
    const std::string_view cut = trim_blanks(text).substr(0, static_cast<std::size_t>(width));
    result.text = zero_padded(std::fabs(text_value(cut)), width);
    if (limit >= 0 && text_value(result.text) > limit) {
        result.passed = false;
        result.message = std::move(message);
    }
    return result;
}

}  // namespace

field_check check_degrees(std::string_view text, int row)
{
    const int limit = row == 0 ? 90 : 180;
    return normalised(text, row == 0 ? 2 : 3, limit, "Degrees must be from 0 to " + number_text(limit));
}

field_check check_minutes(std::string_view text)
{
    return normalised(text, 2, 59, "Minutes must be from 0 to 59");
}

field_check check_seconds(std::string_view text)
{
    return normalised(text, 2, 59, "Seconds must be from 0 to 59");
}

field_check check_decim(std::string_view text)
{
    // Four characters can still name a large value ("9e99"): normalised, never refused.
    return normalised(text, 4, -1, {});
}

}  // namespace zeb
