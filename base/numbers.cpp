#include "base/numbers.h"

#include "base/failure.h"
#include "base/number_scanner.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zeb {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string whole_digits(double magnitude)
{
    char buffer[400];
    if (magnitude < 1e15) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(magnitude));
        return std::string(buffer, result.ptr);
    }
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return buffer;
}

std::size_t significant_digits(std::string_view fixed)
{
    std::size_t count = 0;
    bool started = false;
    std::size_t trailing_zeros = 0;
    for (const char c : fixed) {
        if (!is_digit(c))
            continue;
        if (c != '0')
            started = true;
        if (started) {
            ++count;
            trailing_zeros = c == '0' ? trailing_zeros + 1 : 0;
        }
    }
    // Zeros before the point of a whole number are not significant.
    if (fixed.find('.') == std::string_view::npos)
        count -= trailing_zeros;
    return count;
}

}  // namespace

double round_to(double value, int decimals)
{
    const double sign = value < 0 ? -1.0 : 1.0;
    // To whole numbers, the call made for every field of every position:
    // the same sum without the powers of ten, whose factor of 1 and half
    // to add are exact.
    if (decimals == 0)
        return sign * std::floor(std::fabs(value) + 0.5);
    const double factor = power_of_ten(decimals);
    return sign * std::floor(factor * (std::fabs(value) + 5.0 / power_of_ten(decimals + 1))) / factor;
}

double text_value(std::string_view text)
{
    return number_value(scan_number(text, {true, true}));
}

std::string zero_padded(double value, int digits)
{
    const double rounded = round_to(value, 0);
    std::string body = whole_digits(std::fabs(rounded));
    if (static_cast<int>(body.size()) < digits)
        body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
    return rounded < 0 ? "-" + body : body;
}

std::string number_text(long long value)
{
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string real_text(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    char buffer[400];
    // The shortest text that reads back as the value, when it has at most
    // 15 significant digits: rounding to 15 digits gives the same text.
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (shortest.ec == std::errc() && significant_digits({buffer, shortest.ptr}) <= 15)
        return std::string(buffer, shortest.ptr);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const std::size_t e_at = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e_at))
        if (is_digit(c))
            digits += c;
    int exponent = 0;
    std::from_chars(scientific.data() + e_at + 1 + (scientific[e_at + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exponent < 0) {
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        out = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "."
            + digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return negative ? "-" + out : out;
}

std::string heading_text(double value)
{
    std::string text = real_text(value);
    if (text.front() != '-')
        text.insert(text.begin(), ' ');
    return text;
}

std::int16_t round_even_to_int16(double value)
{
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw failure(overflow);
    return static_cast<std::int16_t>(rounded);
}

std::int16_t to_int16_strict(std::string_view text)
{
    const std::string_view body = trim_blanks(text);
    const number_parts parts = scan_number(body, {false, true});
    if (!parts.has_digits() || parts.bad_exponent || parts.end != body.size())
        throw failure(type_mismatch);
    return round_even_to_int16(number_value(parts));
}

std::string_view characters_view(std::string_view text, std::size_t from, std::size_t to)
{
    if (from == 0 || from > text.size() || to < from)
        return {};
    return text.substr(from - 1, to - from + 1);
}

std::string characters(std::string_view text, std::size_t from, std::size_t to)
{
    return std::string(characters_view(text, from, to));
}

std::string_view trim_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace zeb
