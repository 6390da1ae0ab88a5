#include "geo/magnetic_model.h"

#include <gtest/gtest.h>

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
