#include "base/number_scanner.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zeb {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ignored(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A part of the number without the blanks that stand in it.
std::string without_blanks(std::string_view part)
{
    std::string text;
    text.reserve(part.size());
    for (const char c : part)
        if (!is_ignored(c))
            text += c;
    return text;
}

// Whether a value past the range of doubles lies above it (not below),
// from the decimal exponent of the first significant digit.
bool beyond_the_top(const number_parts& parts)
{
    long long digits_before_point = 0;
    long long zeros_after_point = 0;
    bool seen_point = false;
    bool significant = false;
    for (const char c : parts.mantissa) {
        if (is_ignored(c))
            continue;
        if (c == '.') {
            seen_point = true;
        } else if (!significant && c == '0') {
            zeros_after_point += seen_point ? 1 : 0;
        } else {
            significant = true;
            digits_before_point += seen_point ? 0 : 1;
        }
    }
    if (!significant)
        return false;
    long long position = digits_before_point > 0 ? digits_before_point : -zeros_after_point;
    long long exponent = 0;
    bool exponent_negative = false;
    for (const char c : parts.exponent) {
        exponent_negative = exponent_negative || c == '-';
        if (is_digit(c) && exponent < 100000)
            exponent = exponent * 10 + (c - '0');
    }
    position += exponent_negative ? -exponent : exponent;
    return position > 0;
}

}  // namespace

double power_of_ten_beyond_table(int exponent)
{
    return std::pow(10.0, exponent);
}

namespace {

// Scans the sign and the mantissa from `i`; returns where they end.
std::size_t scan_mantissa(std::string_view text, std::size_t i, scan_rules rules, number_parts& parts)
{
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    bool seen_point = false;
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            if (++parts.digits <= 15) {
                parts.whole = parts.whole * 10 + (c - '0');
                parts.fraction_digits += seen_point ? 1 : 0;
            }
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else if (rules.skip_blanks && is_ignored(c)) {
            continue;
        } else {
            break;
        }
        if (first == std::string_view::npos)
            first = i;
        last = i + 1;
    }
    if (first != std::string_view::npos)
        parts.mantissa = text.substr(first, last - first);
    return i;
}

// Scans the exponent's sign and digits from `j`, just after the E.
void scan_exponent(std::string_view text, std::size_t j, scan_rules rules, number_parts& parts)
{
    const std::size_t exponent_start = j;
    if (j < text.size() && (text[j] == '-' || text[j] == '+'))
        ++j;
    std::size_t exponent_end = 0;
    for (; j < text.size(); ++j) {
        if (is_digit(text[j]))
            exponent_end = j + 1;
        else if (!(rules.skip_blanks && is_ignored(text[j])))
            break;
    }
    if (exponent_end != 0) {
        parts.exponent = text.substr(exponent_start, exponent_end - exponent_start);
        parts.end = exponent_end;
    } else {
        parts.bad_exponent = true;
    }
}

}  // namespace

number_parts scan_number(std::string_view text, scan_rules rules)
{
    number_parts parts;
    auto skip = [&](std::size_t at) {
        while (rules.skip_blanks && at < text.size() && is_ignored(text[at]))
            ++at;
        return at;
    };
    const std::size_t i = scan_mantissa(text, skip(0), rules, parts);
    parts.end = i;
    if (rules.exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E'))
        scan_exponent(text, skip(i + 1), rules, parts);
    return parts;
}

double number_value(const number_parts& parts, bool* out_of_range)
{
    if (!parts.has_digits())
        return 0.0;
    if (parts.exponent.empty() && parts.digits <= 15) {
        // Up to 15 digits make an exact integer, and its quotient by an
        // exact power of ten is correctly rounded.
        const double value = static_cast<double>(parts.whole) / power_of_ten(parts.fraction_digits);
        return parts.negative && parts.whole != 0 ? -value : value;
    }
    std::string text = without_blanks(parts.mantissa);
    if (!parts.exponent.empty())
        text += "e" + without_blanks(parts.exponent);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (out_of_range)
            *out_of_range = true;
        value = beyond_the_top(parts) ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return parts.negative && value != 0 ? -value : value;
}

}  // namespace zeb
