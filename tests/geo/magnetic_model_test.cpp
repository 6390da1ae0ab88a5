#include "geo/magnetic_model.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zeb {
namespace {

TEST(MagneticModel, AgreesWithTheModelsTestValues)
{
    // The model's test points at sea level, and airports, against an
    // independent evaluation of the same coefficients (to 0.01 degrees).
    struct row { double latitude, longitude, year, declination; };
    const row rows[] = {
        {80, 0, 2025.0, 1.28},         {0, 120, 2025.0, -0.16},          {-80, 240, 2025.0, 68.78},
        {80, 0, 2027.5, 2.59},         {0, 120, 2027.5, -0.24},          {-80, 240, 2027.5, 68.49},
        {47.4647, 8.5492, 2026.97, 3.67}, {45.5012, -73.0021, 2026.97, -13.81}, {40.6413, -73.7781, 2026.5, -12.56},
        {-33.9461, 151.1772, 2026.5, 12.84}, {64.1283, -21.9405, 2026.5, -11.13},
    };
    const magnetic_model& model = magnetic_model::wmm2025();
    EXPECT_EQ(model.name(), "WMM2025");
    for (const row& r : rows) {
        const magnetic_declination d = model.declination(r.latitude, r.longitude, r.year);
        EXPECT_NEAR(d.degrees, r.declination, 0.01) << r.latitude << ", " << r.longitude << " in " << r.year;
        EXPECT_TRUE(d.within_dates);
    }
    EXPECT_FALSE(model.declination(47, 8, 2031.0).within_dates);
    EXPECT_FALSE(model.declination(47, 8, 2024.9).within_dates);
}

// The horizontal field, east and north at its place, in nT.
struct horizontal_field {
    double east, north;
};
horizontal_field field_at(double latitude, double longitude, double year)
{
    const magnetic_declination d = magnetic_model::wmm2025().declination(latitude, longitude, year);
    const double angle = d.degrees * std::numbers::pi / 180;
    return {d.horizontal * std::sin(angle), d.horizontal * std::cos(angle)};
}

// How fast the horizontal field changes at a place, nT per metre: the
// change over 100 m east and 100 m north together.
double field_change(double latitude, double longitude, double year)
{
    constexpr double step = 100;
    const horizontal_field here = field_at(latitude, longitude, year);
    double change = 0;
    for (const double bearing : {0.0, 90.0}) {
        double lat = 0, lon = 0;
        GeographicLib::Geodesic::WGS84().Direct(latitude, longitude, bearing, step, lat, lon);
        const horizontal_field there = field_at(lat, lon, year);
        change += std::pow(there.east - here.east, 2) + std::pow(there.north - here.north, 2);
    }
    return std::sqrt(change) / step;
}

TEST(MagneticModel, TheHorizontalFieldChangesSlowerThanItsBound)
{
    // The field is linear in time: its fastest change lies at one end of
    // the dates. The fastest place a 0.25-degree grid finds, then a coarse
    // grid of the whole band.
    EXPECT_LT(field_change(-85, 101.25, 2030), horizontal_field_change_per_metre);
    EXPECT_GT(field_change(-85, 101.25, 2030), horizontal_field_change_per_metre / 2);
    for (const double year : {2025.0, 2030.0})
        for (double latitude = -85; latitude <= 85; latitude += 5)
            for (double longitude = -180; longitude < 180; longitude += 10)
                ASSERT_LT(field_change(latitude, longitude, year), horizontal_field_change_per_metre)
                    << latitude << ", " << longitude << " in " << year;
}

TEST(MagneticModel, TheDeclinationChangesWithinItsBound)
{
    EXPECT_EQ(declination_change_bound(20000, 0), 0);
    EXPECT_NEAR(declination_change_bound(20000, 4000), 0.5758, 1e-4);  // -ln(0.99) radians
    EXPECT_TRUE(std::isinf(declination_change_bound(1000, 20000)));
    EXPECT_TRUE(std::isinf(declination_change_bound(0, 1)));
    // Around the south magnetic pole, where the field is weakest, and at
    // ordinary airports: the declination 5 km away in each direction.
    struct place { double latitude, longitude; };
    const place places[] = {{-64.0, 135.0}, {-63.0, 136.5}, {-65.5, 133.0}, {46.35, -72.68}, {-33.9, 151.2}, {79.9, -70}};
    const magnetic_model& model = magnetic_model::wmm2025();
    for (const place& p : places)
        for (double bearing = 0; bearing < 360; bearing += 45) {
            constexpr double metres = 5000;
            double lat = 0, lon = 0;
            GeographicLib::Geodesic::WGS84().Direct(p.latitude, p.longitude, bearing, metres, lat, lon);
            const magnetic_declination here = model.declination(p.latitude, p.longitude, 2027.5);
            const double there = model.declination(lat, lon, 2027.5).degrees;
            double change = std::fabs(there - here.degrees);
            change = change > 180 ? 360 - change : change;
            EXPECT_LE(change, declination_change_bound(here.horizontal, metres)) << p.latitude << ", " << p.longitude;
        }
}

TEST(MagneticModel, DatesHeadingsAndNumbers)
{
    EXPECT_DOUBLE_EQ(decimal_year(2026, 1, 1), 2026.0);
    EXPECT_NEAR(decimal_year(2026, 7, 2), 2026.5, 0.002);
    EXPECT_NEAR(decimal_year(2028, 12, 31), 2028 + 365.0 / 366, 1e-12);  // a leap year
    EXPECT_DOUBLE_EQ(magnetic_heading(224.4, -14.2), 238.6);
    EXPECT_DOUBLE_EQ(magnetic_heading(5, 10), 355);
    EXPECT_EQ(runway_number_of(238.6), 24);
    EXPECT_EQ(runway_number_of(355), 36);  // never 0
    EXPECT_EQ(runway_number_of(4.9), 36);
    EXPECT_EQ(runway_number_of(5.1), 1);
    EXPECT_THROW(magnetic_model("no table"), std::runtime_error);
}

}  // namespace
}  // namespace zeb
