#include "checks/project_checks.h"
#include "support/example_table.h"

#include "geo/geodesy.h"
#include "geo/magnetic_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zeb {
namespace {

// One airport with the two ends of one runway, 01 and 19, clean of every
// finding. The runway and its reference lie on one meridian.
airport_table clean_project()
{
    airport_table table;
    airport_entry& a = table.airport(1);
    a.in_use = "Y";
    a.description = "Lakeside Field";
    a.icao_id = "ZZQA";
    a.atis = "121.5";
    a.elevation = 199;  // feet
    a.latitude = "N46d21m10.0000";
    a.longitude = "W072d40m45.5000";
    test::put_runway_ends(a, {{"N46d20m40.0000", "W072d40m45.5000", 0, 1}, {"N46d21m40.0000", "W072d40m45.5000", 180, 19}},
                          199);
    return table;
}

// The date the checks take the magnetic variation of.
constexpr double mid_2026 = 2026.5;

std::vector<finding> of_rule(const airport_table& table, const std::string& rule, double year = mid_2026)
{
    std::vector<finding> found;
    for (const finding& f : check_project(table, year))
        if (f.rule == rule)
            found.push_back(f);
    return found;
}

TEST(ProjectChecks, TheCleanProjectHasNoFinding)
{
    EXPECT_TRUE(check_project(clean_project()).empty());
}

TEST(ProjectChecks, EachRuleJustPastAndJustInsideItsLimit)
{
    using change = std::function<void(airport_table&)>;
    auto second_airport = [](airport_table& t, const char* lat, const char* icao) {
        t.airport(2) = t.airport(1);
        t.airport(2).latitude = lat;
        t.airport(2).icao_id = icao;
        t.airport(2).description = "Second Field";
    };
    struct row {
        const char* rule;
        severity expected_severity;
        int airport;
        int runway;
        change past;            // trips the rule
        change inside;          // just inside the limit
        const char* message;    // of the finding past the limit
    };
    const row rows[] = {
        {"zero-position", severity::error, 1, 0,
         [](airport_table& t) { t.airport(1).latitude = "N00d00m00.0000"; t.airport(1).longitude = "W000d00m00.0000"; },
         [](airport_table& t) { t.airport(1).latitude = "N00d00m00.0001"; t.airport(1).longitude = "W000d00m00.0000"; },
         "the airport is still at N00d00m00.0000 W000d00m00.0000"},
        {"duplicate-icao", severity::error, 2, 0, [&](airport_table& t) { second_airport(t, "S10d00m00.0000", "ZZQA"); },
         [&](airport_table& t) { second_airport(t, "S10d00m00.0000", "ZZQB"); }, "ICAO ID ZZQA is also that of A01"},
        // 4'20" of latitude at 46 degrees are 8.03 km, 4'15" are 7.87 km.
        {"far-setup-location", severity::error, 1, 2,
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d25m30.0000"; },
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d25m25.0000"; },
         "runway 19 is 8.03 km from the airport's reference position, more than 8 km"},
        // Along the parallel: 6'16" of longitude there are 8.04 km, 6'10" under 8 km.
        {"far-setup-location", severity::error, 1, 2,
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d21m10.0000"; t.airport(1).runway(2).longitude = "W072d34m29.5000"; },
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d21m10.0000"; t.airport(1).runway(2).longitude = "W072d34m35.5000"; },
         "runway 19 is 8.04 km from the airport's reference position, more than 8 km"},
        {"no-runways", severity::warning, 1, 0,
         [](airport_table& t) { t.airport(1).runway(1) = {}; t.airport(1).runway(2) = {}; },
         [](airport_table& t) { t.airport(1).runway(2) = {}; }, "no setup location: Lakeside Field"},
        // The variation there is 14.2 degrees west: 16.5 true is 30.7 magnetic.
        {"heading-number", severity::warning, 1, 1, [](airport_table& t) { t.airport(1).runway(1).heading = 16.5; },
         [](airport_table& t) { t.airport(1).runway(1).heading = 15.5; },
         "runway 01 stands for 10 degrees magnetic, its heading is 30.7 magnetic (16.5 true, variation 14.2\xB0 W; "
         "20.7 degrees apart, more than 20)"},
        {"reciprocal-ends", severity::warning, 1, 1, [](airport_table& t) { t.airport(1).runway(2).heading = 183.5; },
         [](airport_table& t) { t.airport(1).runway(2).heading = 182.5; },
         "ends 01 and 19 (R02) are 3.5 degrees from opposite, more than 3"},
        // 0.0930" of latitude are 2.87 m, 0.1010" are 3.12 m; the two ends
        // point apart, so sharing a point is a note.
        {"same-position", severity::note, 1, 2,
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d20m40.0930"; },
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d20m40.1010"; },
         "runway 19 is 2.87 m from R01, less than 3 m"},
        // 31.7" of latitude are 979 m, 33.1" are 1022 m.
        {"duplicate-airport", severity::warning, 2, 0, [&](airport_table& t) { second_airport(t, "N46d21m41.7000", "ZZQB"); },
         [&](airport_table& t) { second_airport(t, "N46d21m43.1000", "ZZQB"); },
         "979 m from A01 (Lakeside Field), less than 1 km"},
        // The airport lies at 199 ft, 60.66 m.
        {"elevation-step", severity::warning, 1, 1,
         [](airport_table& t) { t.airport(1).runway(1).elev_unit = "0"; t.airport(1).runway(1).elevation = 161; },
         [](airport_table& t) { t.airport(1).runway(1).elev_unit = "0"; t.airport(1).runway(1).elevation = 160; },
         "runway 01 lies 100 m above or below the airport, more than 100 m"},
        // The line between the ends runs due north.
        {"end-off-line", severity::warning, 1, 1, [](airport_table& t) { t.airport(1).runway(1).heading = 3.5; },
         [](airport_table& t) { t.airport(1).runway(1).heading = 2.5; },
         "runway 01 heads 3.5, its other end R02 lies at 0.0 (3.5 degrees off its line, more than 3)"},
        // A second of latitude there is 30.9 m: 4.8" are 148 m, 4.9" 151 m.
        {"runway-too-short", severity::warning, 1, 1,
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d20m44.8000"; },
         [](airport_table& t) { t.airport(1).runway(2).latitude = "N46d20m44.9000"; },
         "ends 01 and 19 (R02) lie 148 m apart, less than 150 m"},
        {"same-side", severity::warning, 1, 1,
         [](airport_table& t) { t.airport(1).runway(1).runway_type = "1"; t.airport(1).runway(2).runway_type = "1"; },
         [](airport_table& t) { t.airport(1).runway(1).runway_type = "1"; t.airport(1).runway(2).runway_type = "2"; },
         "ends 01L and 19L (R02) are both left: the reciprocal of a left end is right"},
        // 208 ft are 63.4 m, within 3 m of the airport's 60.7 m; 210 ft are 64.0 m.
        {"unit-mix", severity::warning, 1, 1,
         [](airport_table& t) { t.airport(1).runway(1).elev_unit = "0"; t.airport(1).runway(1).elevation = 208; },
         [](airport_table& t) { t.airport(1).runway(1).elev_unit = "0"; t.airport(1).runway(1).elevation = 210; },
         "runway 01 lies at 208 m, the airport at 199 ft: 147 m apart, within 3 m with its 208 read in ft"},
        // 1'38" of latitude north of the northern end are 3.03 km, 1'36" 2.96 km.
        {"far-reference", severity::error, 1, 0, [](airport_table& t) { t.airport(1).latitude = "N46d23m18.0000"; },
         [](airport_table& t) { t.airport(1).latitude = "N46d23m16.0000"; },
         "the airport's reference position is more than 3 km from all 2 setup locations (the nearest 3.03 km)"},
        {"atis-range", severity::warning, 1, 0, [](airport_table& t) { t.airport(1).atis = "137.01"; },
         [](airport_table& t) { t.airport(1).atis = "137.00"; }, "ATIS 137.01 lies outside 118.00 to 137.00 MHz"},
        {"no-icao", severity::note, 1, 0, [](airport_table& t) { t.airport(1).icao_id = ""; },
         [](airport_table& t) { t.airport(1).icao_id = "Z"; }, "no ICAO ID"},
    };
    for (const row& r : rows) {
        airport_table past = clean_project();
        r.past(past);
        const std::vector<finding> found = of_rule(past, r.rule);
        ASSERT_EQ(found.size(), 1U) << r.rule;
        EXPECT_EQ(found[0], (finding{r.expected_severity, r.airport, r.runway, r.rule, r.message})) << r.rule << ": "
                                                                                                     << found[0].message;
        airport_table inside = clean_project();
        r.inside(inside);
        EXPECT_TRUE(of_rule(inside, r.rule).empty()) << r.rule << " just inside its limit";
    }
}

// A value exactly on a limit is within it.
TEST(ProjectChecks, EachRuleExactlyOnItsLimitFindsNothing)
{
    struct row { const char* rule; std::function<void(airport_table&)> on_limit; double year; };
    const row rows[] = {
        // Outside the model's dates: 40 true is 30 degrees from 010.
        {"heading-number", [](airport_table& t) { t.airport(1).runway(1).heading = 40; }, 2031.0},
        // Both ends at one point face exactly opposite at 180: 183 is 3 degrees off.
        {"reciprocal-ends",
         [](airport_table& t) {
             t.airport(1).runway(2).latitude = t.airport(1).runway(1).latitude;
             t.airport(1).runway(2).heading = 183;
         },
         mid_2026},
        {"elevation-step",
         [](airport_table& t) {
             t.airport(1).elev_unit = "0";
             t.airport(1).elevation = 100;
             t.airport(1).runway(1).elev_unit = "0";
             t.airport(1).runway(1).elevation = 200;
         },
         mid_2026},
        {"atis-range", [](airport_table& t) { t.airport(1).atis = "118.00"; }, mid_2026},
    };
    for (const row& r : rows) {
        airport_table table = clean_project();
        r.on_limit(table);
        EXPECT_TRUE(of_rule(table, r.rule, r.year).empty()) << r.rule;
    }
}

TEST(ProjectChecks, AReferenceFarFromEverySetupLocationIsOneFinding)
{
    airport_table table = clean_project();
    // 6' and 7' of latitude north of the two ends: 11.1 km and 13.0 km.
    table.airport(1).latitude = "N46d27m40.0000";
    EXPECT_TRUE(of_rule(table, "far-setup-location").empty());
    const std::vector<finding> found = of_rule(table, "far-reference");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0], (finding{severity::error, 1, 0, "far-reference",
                                 "the airport's reference position is more than 3 km from all 2 setup locations "
                                 "(the nearest 11.12 km)"}))
        << found[0].message;
    // With one end near, the far one is what is off.
    table.airport(1).runway(1).latitude = "N46d27m00.0000";
    EXPECT_TRUE(of_rule(table, "far-reference").empty());
    EXPECT_EQ(of_rule(table, "far-setup-location").size(), 1U);
    // A single setup location far away stays its own finding.
    table = clean_project();
    table.airport(1).runway(1) = {};
    table.airport(1).runway(2).latitude = "N46d26m40.0000";
    EXPECT_TRUE(of_rule(table, "far-reference").empty());
    EXPECT_EQ(of_rule(table, "far-setup-location").size(), 1U);
}

// Two ends on one parallel, where their latitudes alone cannot tell them
// apart: a hair inside 3 m is a finding, a hair beyond none, here and
// across the antimeridian. 0.1400" of longitude there are 2.994 m, 0.1405"
// 3.004 m; 0.0970" at the equator 2.999 m, 0.0971" 3.002 m. Near the pole
// no flat distance may decide.
TEST(ProjectChecks, SamePositionAHairEitherSideOfThreeMetresAlongAParallel)
{
    struct row { const char* latitude; const char* first; const char* second; const char* message; };
    const row rows[] = {
        {"N46d20m40.0000", "W072d40m45.5000", "W072d40m45.3600", "runway 19 is 2.99 m from R01, less than 3 m"},
        {"N46d20m40.0000", "W072d40m45.5000", "W072d40m45.3595", nullptr},
        {"N00d30m00.0000", "E179d59m59.9500", "W179d59m59.9530", "runway 19 is 3.00 m from R01, less than 3 m"},
        {"N00d30m00.0000", "E179d59m59.9500", "W179d59m59.9529", nullptr},
        // Either side of the pole, 1.2 m from it: the flat distance, half a
        // circle round the pole, is 3.8 m; the ends are 2.42 m apart.
        {"N89d59m59.9610", "E000d00m00.0000", "W180d00m00.0000", "runway 19 is 2.42 m from R01, less than 3 m"},
    };
    for (const row& r : rows) {
        airport_table table = clean_project();
        airport_entry& a = table.airport(1);
        a.latitude = r.latitude;
        a.longitude = r.first;
        a.runway(1).latitude = a.runway(2).latitude = r.latitude;
        a.runway(1).longitude = r.first;
        a.runway(2).longitude = r.second;
        const std::vector<finding> found = of_rule(table, "same-position");
        if (r.message == nullptr) {
            EXPECT_TRUE(found.empty()) << r.second;
            continue;
        }
        ASSERT_EQ(found.size(), 1U) << r.second;
        EXPECT_EQ(found[0].message, r.message);
    }
}

// An end 4 km from its airport's reference, its heading a hair either side
// of 20 degrees from its number by the variation at its own position: the
// variation at the reference, 0.04 degrees off, must not decide.
TEST(ProjectChecks, AHeadingAHairEitherSideOfTheToleranceFarFromTheReference)
{
    airport_table table = clean_project();
    table.airport(1).longitude = "W072d37m37.5000";  // 4.0 km east of the ends
    const geo_position end = position_of(table.airport(1).runway(1).latitude, table.airport(1).runway(1).longitude);
    const geo_position reference = position_of(table.airport(1).latitude, table.airport(1).longitude);
    const magnetic_model& model = magnetic_model::wmm2025();
    const double own = model.declination(end.latitude, end.longitude, mid_2026).degrees;
    ASSERT_GT(std::fabs(model.declination(reference.latitude, reference.longitude, mid_2026).degrees - own), 1e-3);
    for (const double side : {1.0, -1.0})
        for (const double hair : {1e-6, -1e-6}) {
            // Runway 01 stands for 10 degrees: 20 degrees more or less, magnetic.
            table.airport(1).runway(1).heading = std::fmod(370 + side * (20 + hair) + own, 360.0);
            const std::vector<finding> found = of_rule(table, "heading-number");
            ASSERT_EQ(found.size(), hair > 0 ? 1U : 0U) << side << " " << hair;
            if (hair > 0) {
                EXPECT_NEAR(found[0].figure.measured, 20, 1e-5);
            }
        }
}

TEST(ProjectChecks, TheTunedRulesOnTheirSpecialCases)
{
    // Near the pole runways are numbered by true or grid north: no finding.
    airport_table polar = clean_project();
    polar.airport(1).latitude = "N86d21m10.0000";
    polar.airport(1).runway(1).latitude = "N86d20m40.0000";
    polar.airport(1).runway(2).latitude = "N86d21m40.0000";
    polar.airport(1).runway(1).heading = 140;
    polar.airport(1).runway(2).heading = 320;
    EXPECT_TRUE(of_rule(polar, "heading-number").empty());

    // Outside the model's dates the number is held against the true heading, at 30 degrees.
    airport_table late = clean_project();
    late.airport(1).runway(1).heading = 40.5;
    EXPECT_EQ(of_rule(late, "heading-number", 2031.0).at(0).message,
              "runway 01 stands for 10 degrees, its heading is 40.5 (30.5 degrees apart, more than 30)");
    late.airport(1).runway(1).heading = 39.5;
    EXPECT_TRUE(of_rule(late, "heading-number", 2031.0).empty());

    // Two ends at one point pointing the same way: a warning.
    airport_table same_way = clean_project();
    same_way.airport(1).runway(2) = same_way.airport(1).runway(1);
    same_way.airport(1).runway(2).heading = 25;
    same_way.airport(1).runway(2).runway_number = 4;
    ASSERT_EQ(of_rule(same_way, "same-position").size(), 1U);
    EXPECT_EQ(of_rule(same_way, "same-position")[0].severity, severity::warning);

    // Heliports may stand 100 m apart; an airport beside one still counts 1 km.
    airport_table heliports = clean_project();
    heliports.airport(1).runway(1).runway_type = runway_types::helipad;
    heliports.airport(1).runway(2) = {};
    heliports.airport(2) = heliports.airport(1);
    heliports.airport(2).icao_id = "ZZQB";
    heliports.airport(2).latitude = "N46d21m13.3000";  // 102 m north
    EXPECT_TRUE(of_rule(heliports, "duplicate-airport").empty());
    heliports.airport(2).latitude = "N46d21m13.1000";  // 96 m
    EXPECT_EQ(of_rule(heliports, "duplicate-airport").size(), 1U);
}

TEST(ProjectChecks, HelipadsHaveNoRunwayNumberRules)
{
    airport_table table = clean_project();
    table.airport(1).runway(1).runway_type = "4";
    table.airport(1).runway(1).heading = 140;  // far from 010 and from opposite of 19
    EXPECT_TRUE(of_rule(table, "heading-number").empty());
    EXPECT_TRUE(of_rule(table, "reciprocal-ends").empty());
}

TEST(ProjectChecks, LeftEndsFaceRightEnds)
{
    airport_table table = clean_project();
    table.airport(1).runway(1).runway_type = "1";  // 01L
    table.airport(1).runway(2).runway_type = "2";  // 19R
    table.airport(1).runway(2).heading = 195;
    const std::vector<finding> found = of_rule(table, "reciprocal-ends");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].message, "ends 01L and 19R (R02) are 15.0 degrees from opposite, more than 3");
    // 01L and 19L are no pair by their designators, and too far from
    // opposite to be one by their line.
    table.airport(1).runway(2).runway_type = "1";
    EXPECT_TRUE(of_rule(table, "reciprocal-ends").empty());
}

TEST(ProjectChecks, FindingLines)
{
    EXPECT_EQ(finding_line({severity::warning, 3, 5, "heading-number", "x"}), "warning A03 R05 heading-number x");
    EXPECT_EQ(finding_line({severity::note, 12, 0, "no-icao", "no ICAO ID"}), "note A12 -- no-icao no ICAO ID");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

TEST(ProjectChecks, ARealAirportPassesClean)
{
    // Belfast International (EGAA), 268 ft, and the two thresholds of its
    // runway 17/35 as a published sector file gives them; the true headings
    // are the bearings between the thresholds on the sphere (162.0, 342.0).
    airport_table table;
    airport_entry& a = table.airport(1);
    a.in_use = "Y";
    a.description = "Belfast International";
    a.icao_id = "EGAA";
    a.elevation = 268;
    a.latitude = "N54d39m27.0000";
    a.longitude = "W006d12m57.0000";
    test::put_runway_ends(
        a, {{"N54d39m28.5200", "W006d13m43.0400", 162.0, 17}, {"N54d38m33.1900", "W006d13m11.9600", 342.0, 35}}, 268);
    EXPECT_TRUE(check_project(table).empty());
}

}  // namespace
}  // namespace zeb
