#include "geo/field_checks.h"

#include "base/numbers.h"

#include <cmath>
#include <optional>

namespace zeb {
namespace {

// The value of a text of one to 15 digits and nothing else; none otherwise.
std::optional<long long> digits_alone(std::string_view text)
{
    constexpr std::size_t exact_digits = 15;
    if (text.empty() || text.size() > exact_digits)
        return std::nullopt;
    long long whole = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        whole = whole * 10 + (c - '0');
    }
    return whole;
}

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
    // Digits alone, as every stored field holds them, are read at once:
    // text_value gives exactly that whole number, which rounds to itself.
    if (const std::optional<long long> whole = digits_alone(cut))
        return static_cast<double>(*whole);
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
