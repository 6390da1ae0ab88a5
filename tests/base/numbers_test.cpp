#include "base/failure.h"
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace zeb {
namespace {

TEST(RoundTo, WorkedValues)
{
    struct row { double value; int decimals; double expected; };
    const row rows[] = {
        {2.5, 0, 3}, {-2.5, 0, -3}, {2.4999, 0, 2}, {-1234.5678, 0, -1235},
        {1234.5678, 2, 1234.57}, {15.12345, 4, 15.1235}, {59.99996, 4, 60}, {0.00004, 4, 0},
        // To whole numbers the half is added before the floor, as at every
        // other number of decimals: the largest double below .5 rounds up.
        {0.49999999999999994, 0, 1}, {-0.5, 0, -1}, {-0.0, 0, 0}, {1e300, 0, 1e300}, {7, 0, 7},
    };
    for (const row& r : rows)
        EXPECT_DOUBLE_EQ(round_to(r.value, r.decimals), r.expected) << r.value << " to " << r.decimals;
}

TEST(TextValue, NumberAtTheStart)
{
    struct row { const char* text; double expected; };
    const row rows[] = {
        {"45.5", 45.5}, {" 12abc", 12}, {"-7", -7}, {"5.", 5}, {".5", 0.5}, {"", 0}, {"abc", 0},
        {"1 2\t3\n4", 1234}, {"45,5", 45}, {"1.5e2", 150}, {"1.5E-1x", 0.15}, {"2e", 2},
        {"+3", 3}, {"1.2.3", 1.2}, {"-", 0}, {"1e999", std::numeric_limits<double>::max()},
        {"-1e999", -std::numeric_limits<double>::max()}, {"1e-999", 0},
    };
    for (const row& r : rows)
        EXPECT_DOUBLE_EQ(text_value(r.text), r.expected) << '"' << r.text << '"';
}

TEST(TextValue, IgnoresTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma (de_DE.UTF-8, fr_FR.UTF-8) is installed; install-deps.sh makes one";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_DOUBLE_EQ(text_value("45.5"), 45.5);
    EXPECT_EQ(real_text(47.5), "47.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ZeroPadded, WholeNumbersWithLeadingZeros)
{
    struct row { double value; int digits; const char* expected; };
    const row rows[] = {
        {5, 2, "05"}, {7, 3, "007"}, {123, 2, "123"}, {0.5, 2, "01"}, {1200, 4, "1200"},
        {-5, 2, "-05"}, {-0.3, 2, "00"}, {0, 4, "0000"},
    };
    for (const row& r : rows)
        EXPECT_EQ(zero_padded(r.value, r.digits), r.expected) << r.value;
}

TEST(NumberText, BlankBeforeNonNegative)
{
    EXPECT_EQ(number_text(90), " 90");
    EXPECT_EQ(number_text(0), " 0");
    EXPECT_EQ(number_text(-3), "-3");
}

TEST(RealText, FifteenDigitsNoExponent)
{
    struct row { double value; const char* real; const char* heading; };
    const row rows[] = {
        {90, "90", " 90"}, {47.5, "47.5", " 47.5"}, {359.99, "359.99", " 359.99"},
        {0.5, "0.5", " 0.5"}, {-0.5, "-0.5", "-0.5"}, {0, "0", " 0"},
        {45.1235, "45.1235", " 45.1235"}, {0.1 + 0.2, "0.3", " 0.3"},
        {1e20, "100000000000000000000", " 100000000000000000000"},
        {1.5e-5, "0.000015", " 0.000015"}, {123456789012345678.0, "123456789012346000", " 123456789012346000"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(real_text(r.value), r.real) << r.value;
        EXPECT_EQ(heading_text(r.value), r.heading) << r.value;
    }
}

TEST(RoundEvenToInt16, HalvesToEven)
{
    EXPECT_EQ(round_even_to_int16(12.5), 12);
    EXPECT_EQ(round_even_to_int16(13.5), 14);
    EXPECT_EQ(round_even_to_int16(-2.5), -2);
    EXPECT_EQ(round_even_to_int16(32767.4), 32767);
    EXPECT_EQ(round_even_to_int16(-32768.5), -32768);
    for (const double out_of_range : {32767.5, -32768.51, 1e300}) {
        try {
            round_even_to_int16(out_of_range);
            ADD_FAILURE() << out_of_range;
        } catch (const failure& f) {
            EXPECT_EQ(f.number(), 6);
        }
    }
}

TEST(ToInt16Strict, NumbersAndFailures)
{
    struct row { const char* text; int expected; };  // expected < -40000: failure number
    const row rows[] = {
        {"199", 199}, {" -5 ", -5}, {"12.5", 12}, {"13.5", 14}, {"+7", 7}, {"1e2", 100},
        {"", -40013}, {"   ", -40013}, {"abc", -40013}, {"12abc", -40013}, {"1 2", -40013},
        {"1e", -40013}, {"32768", -40006}, {"-32769", -40006}, {"1e10", -40006},
    };
    for (const row& r : rows) {
        try {
            const int value = to_int16_strict(r.text);
            EXPECT_EQ(value, r.expected) << '"' << r.text << '"';
        } catch (const failure& f) {
            EXPECT_EQ(-40000 - f.number(), r.expected) << '"' << r.text << '"';
        }
    }
}

}  // namespace
}  // namespace zeb
