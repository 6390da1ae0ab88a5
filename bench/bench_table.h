#pragma once
// The full table the benchmarks time: 75 airports with 14 runways each.

#include "geo/geodesy.h"
#include "geo/magnetic_model.h"
#include "model/airport_table.h"
#include "opendata/open_data_values.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <string>

namespace zeb::bench {

inline airport_table full_table()
{
    airport_table table;
    for (int i = 1; i <= airport_slots; ++i) {
        airport_entry& a = table.airport(i);
        a.description = "Airport number " + std::to_string(i);
        a.region = "North America";
        a.country = "Canada";
        a.city = "Trois-Rivieres";
        a.state = "Quebec";
        a.elevation = 199;
        a.icao_id = "ZZQA";
        a.atis = "121.5";
        a.latitude = "N46d21m10.0000";
        a.longitude = "W072d40m45.5000";
        a.in_use = "Y";
        for (int j = 1; j <= runway_slots; ++j) {
            runway_entry& r = a.runway(j);
            r.latitude = "N46d21m05.2000";
            r.longitude = "W072d40m52.1000";
            r.elevation = 199;
            r.heading = 10.0 * j + 0.25;
            r.runway_number = static_cast<std::int16_t>(j);
            r.in_use = "Y";
        }
    }
    return table;
}

// A table as real projects hold it: 75 different airports spread over the
// globe, each with 1 to 7 runways (or `runways` each) whose two ends face
// each other along the geodesic and carry the number their magnetic heading
// gives, so that the checks meet every kind of end and no finding.
inline airport_table realistic_table(double decimal_year = 2026.5, int runways_each = 0)
{
    airport_table table;
    const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
    for (int i = 1; i <= airport_slots; ++i) {
        airport_entry& a = table.airport(i);
        const double latitude = -55 + std::fmod(i * 37.3, 125.0);
        const double longitude = -180 + std::fmod(i * 71.9, 360.0);
        a.description = "Airport number " + std::to_string(i);
        a.icao_id = "ZZ" + std::to_string(10 + i);
        a.elevation = static_cast<std::int16_t>(i * 40 % 3000);
        a.atis = "121.5";
        a.latitude = position_text(latitude, true);
        a.longitude = position_text(longitude, false);
        a.in_use = "Y";
        const int runways = runways_each > 0 ? runways_each : 1 + i % 7;
        for (int k = 0; k < runways; ++k) {
            // Each runway 2.5 km long, through a point 400 m further out than the last.
            const double heading = std::fmod(17.0 * i + 53.0 * k, 180.0);
            double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, azi = 0, back = 0;
            earth.Direct(latitude, longitude, heading + 90, 400.0 * k, lat1, lon1);
            earth.Direct(lat1, lon1, heading, 2500.0, lat2, lon2, back);
            earth.Inverse(lat2, lon2, lat1, lon1, azi, back);
            const double ends[2][3] = {{lat1, lon1, heading}, {lat2, lon2, std::fmod(azi + 360.0, 360.0)}};
            for (int e = 0; e < 2; ++e) {
                runway_entry& r = a.runway(2 * k + e + 1);
                r.latitude = position_text(ends[e][0], true);
                r.longitude = position_text(ends[e][1], false);
                r.elevation = a.elevation;
                r.heading = std::round(ends[e][2] * 10000) / 10000;
                const double declination =
                    magnetic_model::wmm2025().declination(ends[e][0], ends[e][1], decimal_year).degrees;
                r.runway_number = static_cast<std::int16_t>(runway_number_of(magnetic_heading(r.heading, declination)));
                r.in_use = "Y";
            }
        }
    }
    return table;
}

}  // namespace zeb::bench
