#include "base/failure.h"
#include "opendata/airport_data.h"
#include "base/cp1252.h"
#include "platform/transliteration.h"
#include "formats/csv_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zeb {
namespace {

TEST(CsvReader, CrLineEndsSkippedRowsAndUnclosedQuotesAreTold)
{
    const csv_file mac("a,b\r1,2\r3,4\r");
    EXPECT_EQ(mac.row_count(), 2U);
    EXPECT_EQ(mac.field(1, 1), "4");

    const csv_file skipped("a,b\n1,2\nshort\n3,4\nalso short\n");
    EXPECT_EQ(skipped.malformed(), 2U);
    EXPECT_EQ(skipped.first_malformed_line(), 3U);
    EXPECT_EQ(skipped.unclosed_quote_line(), 0U);

    const csv_file unclosed("a,b\n1,2\n\"open,3\n4,5\n6,7\n");
    EXPECT_EQ(unclosed.row_count(), 1U);
    EXPECT_EQ(unclosed.unclosed_quote_line(), 3U);
    EXPECT_EQ(unclosed.swallowed_lines(), 3U);

    std::string wide = "c0";
    for (int c = 1; c < 20011; ++c)
        wide += ",c" + std::to_string(c);
    EXPECT_THROW(csv_file(wide + "\n" + std::string(1000, '\n')), failure);
}

TEST(CsvReader, QuotingBomLineEndsAndShortRows)
{
    const csv_file file("\xEF\xBB\xBF" "a,b,c\r\n"
                        "1,\"two, \"\"quoted\"\"\",3\r\n"
                        "\"line\nbreak\",,\r\n"
                        "too,few\r\n"
                        "\r\n"
                        "x,y,z");
    ASSERT_EQ(file.header().size(), 3U);
    EXPECT_EQ(file.column("b"), 1);
    EXPECT_EQ(file.column("d"), -1);
    ASSERT_EQ(file.row_count(), 3U);
    EXPECT_EQ(file.field(0, 1), "two, \"quoted\"");
    EXPECT_EQ(file.field(1, 0), "line\nbreak");
    EXPECT_EQ(file.field(1, 2), "");
    EXPECT_EQ(file.field(2, 2), "z");
    EXPECT_EQ(file.malformed(), 1U);
}

TEST(CsvReader, FuzzFindingsReadCleanly)
{
    // A doubled quote in the header, then more doubled quotes: the header
    // once pointed into a store that moved as it grew.
    for (const auto& entry : std::filesystem::directory_iterator(test::fixture("formats/fixtures/csv_findings"))) {
        const csv_file file(test::file_bytes(entry.path()));
        for (const std::string& name : file.header())
            EXPECT_EQ(file.column(name) >= 0, true) << entry.path();
    }
    const csv_file quoted("\"a\"\"b\",c\n\"x\"\"y\"\"z\",1\n");
    EXPECT_EQ(quoted.header()[0], "a\"b");
    EXPECT_EQ(quoted.field(0, 0), "x\"y\"z");
}

TEST(Transliteration, KeepsWhatTheCodePageHasAndReplacesTheRest)
{
    EXPECT_EQ(cp1252_to_utf8(utf8_to_cp1252_transliterated("Łódź Zürich")), "Lódz Zürich");
    EXPECT_EQ(search_folded("Łódź ZÜRICH"), "lodz zurich");
}

const airport_data& fixture_data()
{
    static const airport_data data(test::fixture("opendata/fixtures/airport_data"));
    return data;
}

airport_data::import_result imported(const char* ident)
{
    const auto row = fixture_data().row_of(ident);
    EXPECT_TRUE(row.has_value()) << ident;
    return fixture_data().import(*row);
}

TEST(AirportData, AnAirportWithItsRunwayEnds)
{
    EXPECT_EQ(fixture_data().malformed_rows(), 1U);
    const auto result = imported("ZZQA");
    const airport_entry& a = result.airport;
    EXPECT_EQ(a.description, "Lakeside \"Old\" Field, North");
    EXPECT_EQ(a.country, "Canada");
    EXPECT_EQ(a.state, "Quebec");
    EXPECT_EQ(cp1252_to_utf8(a.city), "Trois-Rivières");
    EXPECT_EQ(a.region, "North America");
    EXPECT_EQ(a.icao_id.str(), "ZZQA  ");
    EXPECT_EQ(a.elevation, 199);
    EXPECT_EQ(a.elev_unit.str(), "1");
    EXPECT_EQ(a.latitude.str(), "N46d21m10.0008");   // 46.352778
    EXPECT_EQ(a.longitude.str(), "W072d40m45.5016");  // -72.679306
    EXPECT_EQ(a.atis, "127.85");  // the first ATIS in range; 140.0 is not
    // 05 and 23, the closed 14/32 left out, the helipad H1.
    ASSERT_EQ(result.setup_locations, 3);
    EXPECT_EQ(a.runway(1).runway_number, 5);
    EXPECT_DOUBLE_EQ(a.runway(1).heading, 50.3);
    EXPECT_EQ(a.runway(1).elevation, 195);
    EXPECT_EQ(a.runway(2).runway_number, 23);
    EXPECT_EQ(a.runway(3).runway_type.str(), "4");
    EXPECT_EQ(a.runway(3).elevation, 199);  // none given: the airport's
    EXPECT_FALSE(a.runway(4).used());
    EXPECT_EQ(result.left_out, std::vector<std::string>{"the heading of runway end H1 (none given)"});
}

TEST(AirportData, TheOtherCases)
{
    // No ICAO code: the GPS code; an empty elevation; headings from the other end.
    const auto lod = imported("XLOD");
    EXPECT_EQ(lod.airport.icao_id.str(), "XLOD  ");
    EXPECT_EQ(cp1252_to_utf8(lod.airport.description), "Lódz Test Field");
    EXPECT_EQ(cp1252_to_utf8(lod.airport.state), "Lódz Voivodeship");
    EXPECT_EQ(lod.airport.elevation, 0);
    EXPECT_EQ(lod.left_out.front(), "the airport's elevation (none given)");
    ASSERT_EQ(lod.setup_locations, 2);
    // Toward the other end: 79.82 and 259.85 on the sphere, the ellipsoid a few hundredths off.
    EXPECT_NEAR(lod.airport.runway(1).heading, 79.82, 0.1);
    EXPECT_NEAR(lod.airport.runway(2).heading, 259.85, 0.1);

    // A water runway "N"/"S": numbers of its headings; an unassigned region is blank.
    const auto water = imported("XH2O");
    EXPECT_EQ(water.airport.state, "");
    EXPECT_EQ(water.airport.city, "Nowhere");
    ASSERT_EQ(water.setup_locations, 2);
    EXPECT_EQ(water.airport.runway(1).runway_number, 36);  // heading 0
    EXPECT_EQ(water.airport.runway(2).runway_number, 18);

    // Sixteen ends: fourteen taken, two named.
    const auto many = imported("KXMN");  // by its ICAO code
    EXPECT_EQ(many.airport.icao_id.str(), "KXMN  ");
    EXPECT_EQ(many.airport.city, "Many Ends International");  // no municipality: the name
    EXPECT_EQ(many.setup_locations, 14);
    ASSERT_EQ(many.left_out.size(), 2U);
    EXPECT_EQ(many.left_out[0], "runway end 15 (more than 14 ends)");
    EXPECT_EQ(many.left_out[1], "runway end 33 (more than 14 ends)");

    EXPECT_FALSE(fixture_data().row_of("NONE").has_value());
}

TEST(AirportData, FindIgnoresCaseAndAccentsAndLeavesClosedOut)
{
    auto idents = [](const std::vector<airport_data::listed>& found) {
        std::vector<std::string> out;
        for (const auto& l : found)
            out.push_back(l.ident);
        return out;
    };
    EXPECT_EQ(idents(fixture_data().find("lakeside", false)), (std::vector<std::string>{"ZZQA", "XH2O"}));
    EXPECT_EQ(idents(fixture_data().find("lakeside", true)), (std::vector<std::string>{"ZZQA", "XCLS", "XH2O"}));
    EXPECT_EQ(idents(fixture_data().find("LODZ", false)), (std::vector<std::string>{"XLOD"}));
    EXPECT_EQ(idents(fixture_data().find("trois-rivieres", false)), (std::vector<std::string>{"ZZQA"}));
    EXPECT_EQ(idents(fixture_data().find("lod", false)), (std::vector<std::string>{"XLOD"}));  // the IATA code
    const auto zzqa = fixture_data().find("zzqa", false);
    ASSERT_EQ(zzqa.size(), 1U);
    EXPECT_EQ(zzqa[0].country, "Canada");
    EXPECT_EQ(zzqa[0].runways, 3);
}

TEST(AirportData, MissingFilesAndColumnsAreNamed)
{
    test::temp_folder empty;
    try {
        airport_data data(empty.path());
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 53);
        EXPECT_NE(f.detail().find("airports.csv is missing"), std::string::npos) << f.detail();
        EXPECT_NE(f.detail().find("ourairports.com/data"), std::string::npos);
    }
    try {
        airport_data data(test::fixture("opendata/fixtures/airport_data_no_column"));
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 13);
        EXPECT_EQ(f.detail(), "airports.csv has no column municipality");
    }
}

}  // namespace
}  // namespace zeb
