#include "geo/geodesy.h"

#include "base/numbers.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace zeb {
namespace {

// Degrees, minutes, seconds and ten-thousandths at fixed places.
double degrees_at(std::string_view text, std::size_t degree_digits)
{
    const std::size_t d = degree_digits;
    const double degrees = text_value(characters_view(text, 2, 1 + d));
    const double minutes = text_value(characters_view(text, 3 + d, 4 + d));
    const double seconds = text_value(characters_view(text, 6 + d, 7 + d));
    const double decim = text_value(characters_view(text, 9 + d, 12 + d));
    return degrees + minutes / 60.0 + (seconds + decim / 10000.0) / 3600.0;
}

}  // namespace

double latitude_degrees(std::string_view latitude)
{
    const double value = degrees_at(latitude, 2);
    return !latitude.empty() && latitude.front() == 'S' ? -value : value;
}

double longitude_degrees(std::string_view longitude)
{
    const double value = degrees_at(longitude, 3);
    return !longitude.empty() && longitude.front() == 'W' ? -value : value;
}

geo_position position_of(std::string_view latitude, std::string_view longitude)
{
    return {latitude_degrees(latitude), longitude_degrees(longitude)};
}

double distance_metres(const geo_position& a, const geo_position& b)
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, metres);
    return metres;
}

double initial_bearing(const geo_position& from, const geo_position& to)
{
    double azimuth_from = 0;
    double azimuth_to = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, azimuth_from,
                                             azimuth_to);
    return azimuth_from < 0 ? azimuth_from + 360.0 : azimuth_from;
}

geodesic_azimuths azimuths_between(const geo_position& from, const geo_position& to)
{
    geodesic_azimuths azimuths;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude,
                                             azimuths.at_start, azimuths.at_end);
    return azimuths;
}

double heading_difference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

plane_point local_plane(const geo_position& centre, const geo_position& point)
{
    static const GeographicLib::AzimuthalEquidistant projection(GeographicLib::Geodesic::WGS84());
    plane_point p;
    double azimuth = 0;
    double scale = 0;
    projection.Forward(centre.latitude, centre.longitude, point.latitude, point.longitude, p.x, p.y, azimuth, scale);
    return p;
}

}  // namespace zeb
