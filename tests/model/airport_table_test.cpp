#include "edit/session.h"
#include "support/example_table.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(FixedText, PadsAndCuts)
{
    fixed_text<6> icao;
    icao = "ABC";
    EXPECT_EQ(icao.str(), "ABC   ");
    icao = "ABCDEFGH";
    EXPECT_EQ(icao.str(), "ABCDEF");
    EXPECT_EQ(fixed_text<6>().str(), "      ");
}

TEST(FixedText, MadeFromATextPadsAndCuts)
{
    struct row { std::string_view text; std::string expected; };
    const row rows[] = {
        {"", "      "}, {"A", "A     "}, {"ABCDE", "ABCDE "}, {"ABCDEF", "ABCDEF"}, {"ABCDEFGH", "ABCDEF"},
        {std::string_view("A\0B", 3), std::string("A\0B   ", 6)},
    };
    for (const row& r : rows) {
        const fixed_text<6> made(r.text);
        EXPECT_EQ(made.str(), r.expected) << r.text;
        EXPECT_EQ(made.str().size(), 6U);
    }
    EXPECT_EQ(fixed_text<1>("Y").str(), "Y");
    EXPECT_EQ(fixed_text<14>(zero_latitude).str(), "N00d00m00.0000");
    EXPECT_EQ(fixed_text<15>("W1").str(), "W1             ");
}

TEST(AirportTable, ClearAllGivesInitialValues)
{
    session s;
    test::put_example_airport(s.table, 3, 2);
    s.table.transfer().latitude = "S10d00m00.0000";
    s.dirty = true;
    s.clear_all();
    EXPECT_FALSE(s.dirty);
    EXPECT_FALSE(s.busy);
    for (int i = 0; i <= airport_slots; ++i) {
        const airport_entry& a = s.table.airport(i);
        EXPECT_EQ(a, airport_entry{});
        EXPECT_EQ(a.latitude.str(), "N00d00m00.0000");
        EXPECT_EQ(a.longitude.str(), "W000d00m00.0000");
        EXPECT_EQ(a.icao_id.str(), "      ");
        EXPECT_EQ(a.in_use.str(), "N");
        EXPECT_EQ(a.elev_unit.str(), "1");
        for (int j = 1; j <= runway_slots; ++j) {
            EXPECT_EQ(a.runway(j).longitude.str(), "W000d00m00.0000");
            EXPECT_EQ(a.runway(j).runway_type.str(), "0");
        }
    }
}

TEST(AirportTable, EraseAirportClosesTheGap)
{
    airport_table table;
    for (int i = 1; i <= 3; ++i) {
        test::put_example_airport(table, i, 1);
        table.airport(i).description = "Airport " + std::to_string(i);
    }
    table.airport(3).elevation = 33;
    table.airport(3).runway(1).runway_type = "4";
    table.airport(3).runway(2) = table.airport(3).runway(1);
    const airport_entry third = table.airport(3);

    table.erase_airport(2);
    EXPECT_EQ(table.airport(2), third);
    EXPECT_EQ(table.airport(3), airport_entry{});
    EXPECT_EQ(table.airport(1).description, "Airport 1");
}

TEST(AirportTable, EraseLastOfAFullTable)
{
    airport_table table = test::full_table();
    table.erase_airport(75);
    EXPECT_EQ(table.airport(75), airport_entry{});
    EXPECT_TRUE(table.airport(74).used());
    EXPECT_EQ(table.first_free_airport(), 75);
}

TEST(AirportTable, EraseRunwayMovesLaterOnesUp)
{
    airport_table table;
    test::put_example_airport(table, 1, 1);
    airport_entry& a = table.airport(1);
    a.runway(2) = a.runway(1);
    a.runway(2).runway_type = "2";
    a.runway(3) = a.runway(1);
    a.runway(3).runway_type = "3";
    a.runway(3).runway_number = 36;
    const runway_entry second = a.runway(2);
    const runway_entry third = a.runway(3);

    table.erase_runway(1, 1);
    EXPECT_EQ(a.runway(1), second);
    EXPECT_EQ(a.runway(2), third);
    EXPECT_EQ(a.runway(3), runway_entry{});
    EXPECT_EQ(a.runway(14), runway_entry{});
}

TEST(AirportTable, FirstFreeSlots)
{
    airport_table table;
    EXPECT_EQ(table.first_free_airport(), 1);
    test::put_example_airport(table, 2, 1);
    test::put_example_airport(table, 3, 1);
    EXPECT_EQ(table.first_free_airport(), 1);
    for (int j = 1; j <= 6; ++j)
        table.airport(2).runway(j) = table.airport(2).runway(1);
    EXPECT_EQ(table.first_free_runway(2, 6), 0);
    EXPECT_EQ(table.first_free_runway(2, 14), 7);
    EXPECT_EQ(test::full_table().first_free_airport(), 0);
}

}  // namespace
}  // namespace zeb
