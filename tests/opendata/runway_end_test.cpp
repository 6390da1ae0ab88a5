#include "opendata/runway_end.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeb {
namespace {

TEST(RunwayEnd, IdentsSplitIntoNumberAndSide)
{
    struct row { const char* ident; int number; char side; };
    const row rows[] = {
        {"09L", 9, 'L'}, {"27R", 27, 'R'}, {" 36C ", 36, 'C'}, {"05", 5, 0}, {"H1", 0, 'H'}, {"h", 0, 'H'},
        {"N", 0, 0}, {"189", 189, 0}, {"99999999999999999999", 999, 0}, {"", 0, 0}, {"09X", 9, 0},
    };
    for (const row& r : rows) {
        const runway_ident parts = parse_runway_ident(r.ident);
        EXPECT_EQ(parts.number, r.number) << r.ident;
        EXPECT_EQ(parts.side, r.side) << r.ident;
    }
}

runway_end_fields end_at(const char* ident, const char* heading, const char* elevation)
{
    return {ident, number_in("46.347"), number_in("-72.687"), number_in(elevation), number_in(heading),
            number_in("46.358"), number_in("-72.671")};
}

TEST(RunwayEnd, ASetupLocationTakesWhatTheEndGivesAndNamesTheRest)
{
    std::vector<std::string> left_out;
    const auto normal = setup_location(end_at("05L", "50.3", "195"), 199, left_out);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->runway_number, 5);
    EXPECT_EQ(normal->runway_type.str(), runway_types::left);
    EXPECT_EQ(normal->elevation, 195);
    EXPECT_DOUBLE_EQ(normal->heading, 50.3);
    EXPECT_TRUE(left_out.empty());

    // No heading: the bearing to the other end; no elevation: the airport's.
    const auto helipad = setup_location(end_at("H1", "", ""), 199, left_out);
    ASSERT_TRUE(helipad);
    EXPECT_EQ(helipad->runway_type.str(), runway_types::helipad);
    EXPECT_EQ(helipad->elevation, 199);
    EXPECT_NEAR(helipad->heading, 45, 5);
    EXPECT_EQ(helipad->runway_number, static_cast<std::int16_t>(std::lround(helipad->heading / 10)));
    EXPECT_TRUE(left_out.empty());

    EXPECT_FALSE(setup_location(end_at("40", "50", "195"), 199, left_out));
    EXPECT_EQ(left_out, std::vector<std::string>{"runway end 40 (number out of range)"});
}

}  // namespace
}  // namespace zeb
