#include "geo/typed_position.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(TypedPosition, TheFormsOfMapsAndChartsAndOurOwn)
{
    // 45 30' 04.32" is 45.5012 degrees; 73 00' 07.56" is 73.0021.
    struct row { const char* text; double latitude, longitude; };
    const row rows[] = {
        {"45.5012, -73.0021", 45.5012, -73.0021},
        {"45.5012 -73.0021", 45.5012, -73.0021},
        {"45.5012 N 73.0021 W", 45.5012, -73.0021},
        {"45.5012S, 73.0021E", -45.5012, 73.0021},
        {"N45\u00B030'04.32\" W073\u00B000'07.56\"", 45.5012, -73.0021},
        {"N 45\u00B0 30\u2032 04.32\u2033, W 73\u00B0 00\u2032 07.56\u2033", 45.5012, -73.0021},
        {"45 30.072N 073 00.126W", 45.5012, -73.0021},
        {"N45d30m04.3200 W073d00m07.5600", 45.5012, -73.0021},
        {"W073d00m07.5600 N45d30m04.3200", 45.5012, -73.0021},  // the letters tell which is which
        {"\u221245.5012, \u221273.0021", -45.5012, -73.0021},       // the minus sign
        {"  0, 180 ", 0, 180},
    };
    for (const row& r : rows) {
        const typed_position read = read_typed_position(r.text);
        ASSERT_TRUE(read.position) << r.text << ": " << read.problem;
        EXPECT_NEAR(read.position->latitude, r.latitude, 1e-9) << r.text;
        EXPECT_NEAR(read.position->longitude, r.longitude, 1e-9) << r.text;
    }
}

TEST(TypedPosition, TextThatIsNoPositionSaysWhy)
{
    struct row { const char* text; const char* problem; };
    const row rows[] = {
        {"", "there is no position in the text"},
        {"Lakeside", "\"L\" is no part of a position"},
        {"45.5012", "a position has two halves, the latitude and the longitude"},
        {"45.5, -73.0, 12", "a position has two halves, the latitude and the longitude"},
        {"45 61 00 N 73 00 00 W", "minutes run from 0 to 59"},
        {"45 30 60 N 73 00 00 W", "seconds run from 0 to 59"},
        {"45.5 30 N 73 W", "only the last of degrees, minutes and seconds may have decimals"},
        {"95, 10", "a latitude lies within 90 degrees of the equator"},
        {"45, 190", "a longitude lies within 180 degrees of Greenwich"},
        {"45 N 73 N", "one half is the latitude (N or S), the other the longitude (E or W)"},
        {"-45 N 73 W", "a half with N, S, E or W takes no minus sign"},
        {"45 N 73", "the numbers after the last of N, S, E and W belong to no half"},
        {"1.2.3, 4", "\"1.2.3\" is no number"},
    };
    for (const row& r : rows) {
        const typed_position read = read_typed_position(r.text);
        EXPECT_FALSE(read.position) << r.text;
        EXPECT_EQ(read.problem, r.problem) << r.text;
    }
}

}  // namespace
}  // namespace zeb
