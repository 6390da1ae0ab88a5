#include "geo/numbers.h"

#include "geo/failure.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zeb {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ignored(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// 10 raised to a small whole power, exact for the powers the program uses.
double power_of_ten(int exponent)
{
    static constexpr double table[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (exponent >= 0 && exponent <= 10)
        return table[exponent];
    return std::pow(10.0, exponent);
}

// A number of the form digits [. digits] [E [sign] digits], without sign.
struct number_parts {
    std::string mantissa;  // digits with at most one "."
    std::string exponent;  // sign and digits, empty when none
    bool negative = false;
};

// Converts parts into a double; past the range of doubles the result
// saturates at the largest finite value or goes to zero.
double value_of(const number_parts& parts)
{
    bool any_digit = false;
    for (const char c : parts.mantissa)
        any_digit = any_digit || is_digit(c);
    if (!any_digit)
        return 0.0;
    if (parts.exponent.empty() && parts.mantissa.size() <= 16) {
        // Up to 15 digits make an exact integer, and its quotient by an
        // exact power of ten is correctly rounded.
        long long whole = 0;
        int fraction_digits = 0;
        int digits = 0;
        bool after_point = false;
        for (const char c : parts.mantissa) {
            if (c == '.') {
                after_point = true;
                continue;
            }
            whole = whole * 10 + (c - '0');
            ++digits;
            fraction_digits += after_point ? 1 : 0;
        }
        if (digits <= 15) {
            const double value = static_cast<double>(whole) / power_of_ten(fraction_digits);
            return parts.negative ? -value : value;
        }
    }
    std::string text = parts.mantissa;
    if (!parts.exponent.empty())
        text += "e" + parts.exponent;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal exponent of
        // the first significant digit.
        long long position = 0;
        bool seen_point = false;
        bool significant = false;
        long long digits_before_point = 0;
        long long zeros_after_point = 0;
        for (const char c : parts.mantissa) {
            if (c == '.') {
                seen_point = true;
            } else if (!significant && c == '0') {
                if (seen_point)
                    ++zeros_after_point;
            } else {
                significant = true;
                if (!seen_point)
                    ++digits_before_point;
            }
        }
        if (!significant)
            return 0.0;
        position = digits_before_point > 0 ? digits_before_point : -zeros_after_point;
        long long exponent = 0;
        bool exponent_negative = false;
        for (const char c : parts.exponent) {
            if (c == '-')
                exponent_negative = true;
            else if (is_digit(c) && exponent < 100000)
                exponent = exponent * 10 + (c - '0');
        }
        position += exponent_negative ? -exponent : exponent;
        value = position > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return parts.negative ? -value : value;
}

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
    const double factor = decimals == 0 ? 1.0 : power_of_ten(decimals);
    const double sign = value < 0 ? -1.0 : 1.0;
    return sign * std::floor(factor * (std::fabs(value) + 5.0 / power_of_ten(decimals + 1))) / factor;
}

namespace {

// The common case of text_value without building any text: at most 15
// digits and no exponent. Returns false when the general path is needed.
bool simple_text_value(std::string_view text, double& value)
{
    std::size_t i = 0;
    while (i < text.size() && is_ignored(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long whole = 0;
    int digits = 0;
    int fraction_digits = 0;
    bool after_point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            if (++digits > 15)
                return false;
            whole = whole * 10 + (c - '0');
            fraction_digits += after_point ? 1 : 0;
        } else if (c == '.' && !after_point) {
            after_point = true;
        } else if (c == 'e' || c == 'E') {
            return false;
        } else if (!is_ignored(c)) {
            break;
        }
    }
    value = static_cast<double>(whole) / power_of_ten(fraction_digits);
    if (negative && whole != 0)
        value = -value;
    return true;
}

}  // namespace

double text_value(std::string_view text)
{
    double simple = 0.0;
    if (simple_text_value(text, simple))
        return simple;
    number_parts parts;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && is_ignored(text[i]))
            ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    bool seen_point = false;
    for (;; ++i) {
        skip();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (is_digit(c)) {
            parts.mantissa += c;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
            parts.mantissa += c;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent;
        auto skip_j = [&] {
            while (j < text.size() && is_ignored(text[j]))
                ++j;
        };
        skip_j();
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            exponent += text[j];
            ++j;
        }
        bool any = false;
        for (;; ++j) {
            skip_j();
            if (j >= text.size() || !is_digit(text[j]))
                break;
            exponent += text[j];
            any = true;
        }
        if (any)
            parts.exponent = exponent;
    }
    return value_of(parts);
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
    // A decimal of at most 15 significant digits whose nearest double is the
    // value is the answer: such a decimal survives the trip through a double.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e9) {
        for (int places = 0; places <= 6; ++places) {
            const double scaled = std::nearbyint(magnitude * power_of_ten(places));
            if (scaled / power_of_ten(places) != magnitude)
                continue;
            // The digits of the scaled whole number, the point inserted.
            char digits[32];
            const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
            std::size_t count = static_cast<std::size_t>(end - digits);
            std::size_t fraction = static_cast<std::size_t>(places);
            while (fraction > 0 && digits[count - 1] == '0') {
                --count;
                --fraction;
            }
            char text[48];
            std::size_t n = 0;
            if (value < 0)
                text[n++] = '-';
            if (count <= fraction) {
                text[n++] = '0';
                text[n++] = '.';
                for (std::size_t z = count; z < fraction; ++z)
                    text[n++] = '0';
                for (std::size_t i = 0; i < count; ++i)
                    text[n++] = digits[i];
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    if (i == count - fraction && fraction > 0)
                        text[n++] = '.';
                    text[n++] = digits[i];
                }
            }
            return std::string(text, n);
        }
    }
    char buffer[400];
    // Likewise the shortest text that reads back as the value, when it has
    // at most 15 significant digits.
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
    number_parts parts;
    std::size_t i = 0;
    if (i < body.size() && (body[i] == '-' || body[i] == '+')) {
        parts.negative = body[i] == '-';
        ++i;
    }
    bool seen_point = false;
    bool any_digit = false;
    for (; i < body.size(); ++i) {
        if (is_digit(body[i])) {
            any_digit = true;
            parts.mantissa += body[i];
        } else if (body[i] == '.' && !seen_point) {
            seen_point = true;
            parts.mantissa += body[i];
        } else {
            break;
        }
    }
    if (!any_digit)
        throw failure(type_mismatch);
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '-' || body[i] == '+'))
            parts.exponent += body[i++];
        bool any_exponent_digit = false;
        for (; i < body.size() && is_digit(body[i]); ++i) {
            parts.exponent += body[i];
            any_exponent_digit = true;
        }
        if (!any_exponent_digit)
            throw failure(type_mismatch);
    }
    if (i != body.size())
        throw failure(type_mismatch);
    const double value = value_of(parts);
    return round_even_to_int16(value);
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
