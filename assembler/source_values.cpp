#include "assembler/source_values.h"

#include "base/number_scanner.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>

namespace zeb::scasm {
namespace {

// Takes the hemisphere letter or the sign off the front of a coordinate;
// nothing (with the cause) when the letter is of the other axis.
std::optional<double> coordinate_sign(std::string_view& text, coordinate_axis which, const char* name, std::string& cause)
{
    if (text.empty())
        return 1.0;
    const char c = ascii_upper(text.front());
    const bool lat_letter = c == 'N' || c == 'S';
    const bool lon_letter = c == 'E' || c == 'W';
    if (lat_letter || lon_letter) {
        if ((which == coordinate_axis::latitude) != lat_letter) {
            cause = std::string(name) + " expected, found \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        text.remove_prefix(1);
        return c == 'S' || c == 'W' ? -1.0 : 1.0;
    }
    if (c == '-' || c == '+') {
        text.remove_prefix(1);
        return c == '-' ? -1.0 : 1.0;
    }
    return 1.0;
}

// Degrees from d:m[:s]; nothing for a malformed text, and a cause only when
// the minutes or seconds are out of range.
std::optional<double> colon_degrees(std::string_view text, std::size_t colon, const char* name, std::string& cause)
{
    const auto whole = whole_number(text.substr(0, colon));
    const std::string_view rest = text.substr(colon + 1);
    const std::size_t second = rest.find(':');
    const auto minutes = number(rest.substr(0, second));
    std::optional<double> seconds = 0.0;
    if (second != std::string_view::npos)
        seconds = number(rest.substr(second + 1));
    if (!whole || *whole < 0 || !minutes || !seconds)
        return std::nullopt;
    if (*minutes < 0 || *minutes > 60 || *seconds < 0 || *seconds > 60) {
        cause = std::string(name) + " minutes and seconds must be from 0 to 60: \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return static_cast<double>(*whole) + *minutes / 60.0 + *seconds / 3600.0;
}

}  // namespace

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

// Reads the decimal digits from `p` on into `value`; where they end.
const char* read_digits(const char* p, const char* end, std::uint64_t& value)
{
    for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return p;
}

}  // namespace

// A decimal without exponent, the whole parameter; out of the range of
// doubles is no number.
std::optional<double> number(std::string_view text)
{
    // Most numbers of a source are a few digits with a point: read here,
    // as the scanner reads them (up to 15 digits, an exact quotient).
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    std::uint64_t whole = 0;
    const char* const first = p;
    p = read_digits(p, end, whole);
    auto digits = p - first;
    std::ptrdiff_t fraction_digits = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        p = read_digits(p, end, whole);
        fraction_digits = p - fraction;
        digits += fraction_digits;
    }
    if (p == end && digits > 0 && digits <= 15) {
        const double value = static_cast<double>(whole) / power_of_ten(static_cast<int>(fraction_digits));
        return negative && whole != 0 ? -value : value;
    }
    const number_parts parts = scan_number(text, {false, false});
    if (!parts.has_digits() || parts.end != text.size())
        return std::nullopt;
    bool out_of_range = false;
    const double value = number_value(parts, &out_of_range);
    if (out_of_range)
        return std::nullopt;
    return value;
}

std::optional<long long> whole_number(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Up to 18 digits cannot overflow: read here; longer ones as the library reads them.
    const char* const end = text.data() + text.size();
    const bool negative = !text.empty() && text.front() == '-';
    const char* const first = text.data() + (negative ? 1 : 0);
    std::uint64_t digits = 0;
    if (const char* p = read_digits(first, end, digits); p == end && p != first && p - first <= 18) {
        const auto value = static_cast<long long>(digits);
        return negative ? -value : value;
    }
    long long value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A 32-bit value in hexadecimal, with or without "0x".
std::optional<std::uint32_t> hex_word(std::string_view text)
{
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0)
        text.remove_prefix(2);
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Bytes as pairs of hexadecimal digits; "-" stands for none.
std::optional<std::string> hex_bytes(std::string_view text)
{
    if (text == "-")
        return std::string();
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned byte = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        if (ec != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}


// A coordinate: a hemisphere letter or a sign, then d:m[:s] or decimal
// degrees. The result is signed, north and east positive.
std::optional<double> coordinate(std::string_view text, coordinate_axis which, std::string& cause)
{
    const char* name = which == coordinate_axis::latitude ? "latitude" : "longitude";
    const std::string_view written = text;
    const std::optional<double> sign = coordinate_sign(text, which, name, cause);
    if (!sign)
        return std::nullopt;
    std::optional<double> degrees;
    std::string range_cause;
    if (!text.empty() && text.front() != '-' && text.front() != '+') {
        const std::size_t colon = text.find(':');
        degrees = colon == std::string_view::npos ? number(text) : colon_degrees(text, colon, name, range_cause);
    }
    if (!degrees) {
        cause = range_cause.empty() ? std::string("invalid ") + name + " \"" + std::string(written) + "\"" : range_cause;
        return std::nullopt;
    }
    return *sign * *degrees;
}


}  // namespace zeb::scasm
