#pragma once
// The one scanner of the program's number grammar: an optional sign,
// digits with at most one ".", then optionally an exponent (E or e, an
// optional sign, digits). Every reader of numbers uses it: text_value,
// the strict 16-bit conversion and the assembler.

#include <string_view>

namespace zeb {

struct scan_rules {
    bool skip_blanks = false;  // blanks, tabs and line feeds ignored wherever they stand
    bool exponent = true;      // an exponent may follow
};

// The parts of a scanned number. They point into the scanned text, which
// must outlive them.
struct number_parts {
    bool negative = false;
    std::string_view mantissa;  // from the first digit or "." to the last, blanks included
    std::string_view exponent;  // its optional sign and digits, blanks included; empty when none
    bool bad_exponent = false;  // an E without digits after it
    std::size_t end = 0;        // where the number ends in the text
    int digits = 0;             // the digits of the mantissa
    // The first 15 digits as a whole number, and how many of them follow the
    // point: with no more digits and no exponent, the value is read exactly.
    long long whole = 0;
    int fraction_digits = 0;
    bool has_digits() const { return digits > 0; }
};

// 10 raised to a whole power, exact up to 10^15. Inline: the assembler
// asks for it for every number of a source.
double power_of_ten_beyond_table(int exponent);
inline double power_of_ten(int exponent)
{
    static constexpr double table[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return exponent >= 0 && exponent <= 15 ? table[exponent] : power_of_ten_beyond_table(exponent);
}

// Scans the number at the start of a text; a text that starts with no
// number gives parts without digits.
number_parts scan_number(std::string_view text, scan_rules rules);

// The value of the parts; none without digits gives 0. Past the range of
// doubles the value saturates at the largest finite one or goes to zero,
// and `out_of_range` (when given) is set. Up to 15 digits without exponent
// are read exactly.
double number_value(const number_parts& parts, bool* out_of_range = nullptr);

}  // namespace zeb
