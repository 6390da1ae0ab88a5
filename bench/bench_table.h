#pragma once
// The full table the benchmarks time: 75 airports with 14 runways each.

#include "model/airport_table.h"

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

}  // namespace zeb::bench
