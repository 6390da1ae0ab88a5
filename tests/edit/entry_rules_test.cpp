#include "edit/entry_rules.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

airport_texts good_airport()
{
    return {"", "North America", "Canada", "Trois-Rivieres", "199.5", "Quebec", "ZZQA", "Lakeside Field", "121.5"};
}

TEST(EntryRules, TheAirportsFieldsAreCheckedInTheEditorsOrder)
{
    struct row { int field; std::string text; std::string message; int at; };
    const std::vector<row> rows = {
        {1, "  ", "You must enter a valid Region name", 1},
        {2, "", "You must enter a valid Country name", 2},
        {3, " ", "You must enter a valid City name", 3},
        {7, "", "You must enter a description of the airport", 7},
        {8, "117.9", "ATIS values are between 118.00 and 137.00 or leave the field to blank", 8},
        {8, "", "", 0},
        {5, "", "", 0},  // the province may stay empty
    };
    for (const row& r : rows) {
        airport_texts texts = good_airport();
        texts[static_cast<std::size_t>(r.field)] = r.text;
        const std::optional<entry_problem> problem = airport_names_problem(texts);
        EXPECT_EQ(problem ? problem->message : "", r.message) << r.field;
        EXPECT_EQ(problem ? problem->field : 0, r.at) << r.field;
    }
    airport_texts high = good_airport();
    high[4] = "40000";
    ASSERT_TRUE(airport_elevation_problem(high));
    EXPECT_EQ(airport_elevation_problem(high)->field, 4);
    EXPECT_FALSE(airport_elevation_problem(good_airport()));
}

TEST(EntryRules, TheStoredAirportTakesTheTrimmedTextsAndKeepsItsRunways)
{
    airport_entry current;
    current.runway(3).in_use = "Y";
    airport_texts texts = good_airport();
    texts[1] = "  Europe ";
    const airport_entry stored = airport_fields_from(texts, "N46d21m10.0000", "W072d40m45.5000", 0, current);
    EXPECT_EQ(stored.region, "Europe");
    EXPECT_EQ(stored.elevation, 200);  // 199.5 to the even neighbour
    EXPECT_EQ(stored.elev_unit.str(), "0");
    EXPECT_EQ(stored.icao_id.str(), "ZZQA  ");
    EXPECT_TRUE(stored.used());
    EXPECT_TRUE(stored.runway(3).used());
    EXPECT_EQ(airport_fields_from(texts, "", "", -1, current).elev_unit.str(), current.elev_unit.str());
}

TEST(EntryRules, TheRunwaysValuesAreReadAndCheckedAsTheEditorDoes)
{
    const runway_values read = runway_values_from("61.9", "47.55555", "5.7");
    EXPECT_EQ(read.elevation, 61);
    EXPECT_DOUBLE_EQ(read.heading, 47.5556);
    EXPECT_EQ(read.runway_number, 5);
    EXPECT_FALSE(runway_problem(read));
    struct row { runway_values values; int field; };
    const row rows[] = {{{0, 360, 5}, 2}, {{0, 10, 37}, 3}, {{40000, 10, 5}, 1}, {{40000, 400, 0}, 2}};
    for (const row& r : rows) {
        const std::optional<entry_problem> problem = runway_problem(r.values);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, r.field);
    }
}

}  // namespace
}  // namespace zeb
