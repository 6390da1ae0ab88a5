#include "model/elevation_unit.h"

#include "model/airport_table.h"

namespace zeb {

bool in_feet(std::string_view unit)
{
    return unit == elevation_units::feet;
}

double elevation_metres(double elevation, std::string_view unit)
{
    return in_feet(unit) ? elevation * metres_per_foot : elevation;
}

double elevation_feet(double elevation, std::string_view unit)
{
    return in_feet(unit) ? elevation : elevation / metres_per_foot;
}

const char* unit_symbol(std::string_view unit)
{
    return in_feet(unit) ? "ft" : "m";
}

bool is_elevation_unit(std::string_view unit)
{
    return unit == elevation_units::metres || unit == elevation_units::feet;
}

}  // namespace zeb
