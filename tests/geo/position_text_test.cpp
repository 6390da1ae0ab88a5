#include "geo/position_text.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(PositionText, ReadsTheFieldsByPositionAndTheHemisphereInCapitalsOnly)
{
    const coordinate_text w = read_coordinate_text("W072d40m45.5000", coordinate_axis::longitude);
    EXPECT_FALSE(w.north_or_east);
    EXPECT_EQ(w.letter, 'W');
    EXPECT_EQ(w.degrees, "072");
    EXPECT_EQ(w.decim, "5000");
    EXPECT_NEAR(w.signed_degrees(), -(72 + 40 / 60.0 + 45.5 / 3600), 1e-12);

    // Any other first character counts as south or west; the colon form reads alike.
    for (const char* text : {"n46d21m10.0000", " 46d21m10.0000", "S46:21:10.0000"}) {
        const coordinate_text c = read_coordinate_text(text, coordinate_axis::latitude);
        EXPECT_EQ(c.letter, 'S') << text;
        EXPECT_NEAR(c.signed_degrees(), -(46 + 21 / 60.0 + 10 / 3600.0), 1e-12) << text;
    }
    // The values are those the field checks normalise to: no sign, whole, blanks as 0.
    const coordinate_text odd = read_coordinate_text("N4 d-5m  .12  ", coordinate_axis::latitude);
    EXPECT_EQ(odd.minutes, "-5");
    EXPECT_EQ(odd.degree_value, 4);
    EXPECT_EQ(odd.minute_value, 5);
    EXPECT_EQ(odd.second_value, 0);
    EXPECT_EQ(odd.decim_value, 12);
    EXPECT_EQ(read_coordinate_text("", coordinate_axis::latitude).signed_degrees(), 0);
}

TEST(PositionText, AProblemIsTheFirstRuleTheTextBreaks)
{
    struct row { const char* text; coordinate_axis axis; const char* problem; };
    constexpr auto lat = coordinate_axis::latitude;
    constexpr auto lon = coordinate_axis::longitude;
    const row rows[] = {
        {"N46d21m10.0000", lat, ""}, {"S90d59m59.9999", lat, ""}, {"E180d59m59.9999", lon, ""},
        {"W000d00m00.0000", lon, ""}, {"N1            ", lat, ""}, {"N46:21:10.0000", lat, ""},
        {"n46d21m10.0000", lat, "Hemisphere must be N or S"}, {"E46d21m10.0000", lat, "Hemisphere must be N or S"},
        {"", lat, "Hemisphere must be N or S"}, {"N072d40m45.5000", lon, "Hemisphere must be E or W"},
        {"N91d60m60.0000", lat, "Degrees must be from 0 to  90"}, {"W181d00m00.0000", lon, "Degrees must be from 0 to  180"},
        {"N46d60m60.0000", lat, "Minutes must be from 0 to 59"}, {"N46d59m60.0000", lat, "Seconds must be from 0 to 59"},
        {"N46d59m59.1e4 ", lat, "Ten-thousandths must be from 0 to 9999"},
    };
    for (const row& r : rows) {
        const std::optional<std::string> problem = coordinate_text_problem(r.text, r.axis);
        EXPECT_EQ(problem.value_or(""), r.problem) << r.text;
    }
}

}  // namespace
}  // namespace zeb
