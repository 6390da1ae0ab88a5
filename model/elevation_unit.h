#pragma once
// What a stored elevation unit code means, worked out in one place for
// every reader: "1" is feet and any other code counts as metres, as the
// scenery source reads it.

#include <string_view>

namespace zeb {

inline constexpr double metres_per_foot = 0.3048;

bool in_feet(std::string_view unit);

// An elevation in the stored unit, in metres and in feet.
double elevation_metres(double elevation, std::string_view unit);
double elevation_feet(double elevation, std::string_view unit);

// "ft" or "m".
const char* unit_symbol(std::string_view unit);

// Whether the code is one of the editors' unit list: "0" metres, "1" feet.
bool is_elevation_unit(std::string_view unit);

}  // namespace zeb
