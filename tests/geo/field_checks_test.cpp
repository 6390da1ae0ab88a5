#include "geo/field_checks.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(FieldValue, DigitsAloneAndEveryOtherText)
{
    // Digits alone are read at once; every other text goes through the
    // number grammar, and both give the whole number the field rounds to.
    struct row { const char* text; int width; double expected; };
    const row rows[] = {
        {"0059", 4, 59}, {"7", 2, 7}, {"123", 2, 12}, {"  59  ", 2, 59}, {"9999", 4, 9999},
        {"999999999999999", 15, 999999999999999.0}, {"1234567890123456", 16, 1234567890123456.0},
        {"", 2, 0}, {"abc", 2, 0}, {"12a", 3, 12}, {"5.9", 3, 6}, {"2.5", 3, 3}, {"-45", 3, 45},
        {"+7", 2, 7}, {"9e99", 4, 9e99}, {"1 2", 3, 12},
        // The characters either side of the digits are no digits.
        {"1/", 2, 1}, {"1:", 2, 1}, {"/1", 2, 0}, {":1", 2, 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(field_value(r.text, r.width), r.expected) << '"' << r.text << "\" width " << r.width;
}

TEST(FieldChecks, NormaliseAndRange)
{
    enum field { degrees0, degrees1, minutes, seconds, decim };
    struct row { field kind; const char* typed; const char* text; bool passed; const char* message; };
    const row rows[] = {
        {degrees0, "95", "95", false, "Degrees must be from 0 to  90"},
        {degrees0, "123", "12", true, ""},
        {degrees0, "-45", "04", true, ""},
        {degrees0, "90", "90", true, ""},
        {degrees1, "-75", "075", true, ""},
        {degrees1, "180", "180", true, ""},
        {degrees1, "181", "181", false, "Degrees must be from 0 to  180"},
        {minutes, "7", "07", true, ""},
        {minutes, "", "00", true, ""},
        {minutes, "abc", "00", true, ""},
        {minutes, "60", "60", false, "Minutes must be from 0 to 59"},
        {minutes, "5.9", "05", true, ""},
        {seconds, "  59  ", "59", true, ""},
        {seconds, "60", "60", false, "Seconds must be from 0 to 59"},
        {decim, "5", "0005", true, ""},
        {decim, "12345", "1234", true, ""},
        {decim, ".5", "0001", true, ""},
        {decim, "", "0000", true, ""},
        {decim, "9999", "9999", true, ""},
    };
    for (const row& r : rows) {
        field_check result;
        switch (r.kind) {
        case degrees0: result = check_degrees(r.typed, 0); break;
        case degrees1: result = check_degrees(r.typed, 1); break;
        case minutes: result = check_minutes(r.typed); break;
        case seconds: result = check_seconds(r.typed); break;
        case decim: result = check_decim(r.typed); break;
        }
        EXPECT_EQ(result.text, r.text) << '"' << r.typed << '"';
        EXPECT_EQ(result.passed, r.passed) << '"' << r.typed << '"';
        EXPECT_EQ(result.message, r.message) << '"' << r.typed << '"';
    }
    // Four characters with an exponent name a value far beyond 9999: still no refusal.
    const field_check huge = check_decim("9e99");
    EXPECT_TRUE(huge.passed);
    EXPECT_EQ(huge.text.substr(0, 5), "89999");
    EXPECT_EQ(huge.message, "");
}

}  // namespace
}  // namespace zeb

#include "base/field_rules.h"

namespace zeb {
namespace {

TEST(FieldRules, EndsOfEachRange)
{
    struct row { value_range range; double inside_low, inside_high, below, above; };
    const row rows[] = {
        {elevation_range, -32768, 32767, -32769, 32768},
        {runway_number_range, 1, 36, 0, 37},
        {runway_type_range, 0, 4, -1, 5},
        {atis_range, 118, 137, 117.99, 137.01},
        {frequency_range, 108, 137, 107.999, 137.001},
    };
    for (const row& r : rows) {
        EXPECT_TRUE(r.range.holds(r.inside_low)) << r.inside_low;
        EXPECT_TRUE(r.range.holds(r.inside_high)) << r.inside_high;
        EXPECT_FALSE(r.range.holds(r.below)) << r.below;
        EXPECT_FALSE(r.range.holds(r.above)) << r.above;
    }
    EXPECT_TRUE(heading_in_range(0));
    EXPECT_TRUE(heading_in_range(359.9999));
    EXPECT_FALSE(heading_in_range(360));
    EXPECT_FALSE(heading_in_range(-0.0001));
}

}  // namespace
}  // namespace zeb
