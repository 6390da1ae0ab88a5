#include "opendata/runway_end.h"

#include "base/field_rules.h"
#include "base/numbers.h"
#include "geo/geodesy.h"

#include <cmath>

namespace zeb {
namespace {

// The end's elevation in feet, or the airport's when it gives none.
std::int16_t end_elevation(const runway_end_fields& end, std::int16_t airport_elevation,
                           std::vector<std::string>& left_out)
{
    const number_field& e = end.elevation;
    if (e.state == number_field::not_a_number)
        left_out.push_back(not_a_number("the elevation of runway end " + end.ident, e));
    else if (e.is_given() && !elevation_range.holds(std::nearbyint(e.value)))
        left_out.push_back("the elevation of runway end " + end.ident + " (out of range)");
    else if (e.is_given())
        return static_cast<std::int16_t>(std::nearbyint(e.value));
    return airport_elevation;
}

// The true heading, from the row or else towards the other end; nothing
// when neither gives one for a heading that was no number.
std::optional<double> end_heading(const runway_end_fields& end, std::vector<std::string>& left_out)
{
    double heading = end.heading.value;
    if (!end.heading.is_given()) {
        if (end.heading.state == number_field::not_a_number)
            left_out.push_back(not_a_number("the heading of runway end " + end.ident, end.heading));
        if (on_the_globe(end.other_latitude, end.other_longitude)) {
            heading = initial_bearing({end.latitude.value, end.longitude.value},
                                      {end.other_latitude.value, end.other_longitude.value});
        } else if (end.heading.state == number_field::absent) {
            left_out.push_back("the heading of runway end " + end.ident + " (none given)");
        } else {
            left_out.push_back("runway end " + end.ident + " (no heading)");
            return std::nullopt;
        }
    }
    heading = round_to(std::fmod(std::fmod(heading, 360.0) + 360.0, 360.0), 4);
    return heading_in_range(heading) ? heading : 0;
}

const char* runway_type_of(char side)
{
    switch (side) {
    case 'L': return runway_types::left;
    case 'R': return runway_types::right;
    case 'C': return runway_types::center;
    case 'H': return runway_types::helipad;
    default: return runway_types::normal;
    }
}

}  // namespace

runway_ident parse_runway_ident(std::string_view ident)
{
    const std::string_view id = trim_blanks(ident);
    runway_ident parts;
    if (!id.empty() && (id.front() == 'H' || id.front() == 'h')) {
        parts.side = 'H';
        return parts;
    }
    std::size_t digits = 0;
    while (digits < id.size() && id[digits] >= '0' && id[digits] <= '9')
        ++digits;
    // More than three digits is no runway number; reading them could overflow.
    parts.number = digits > 3 ? 999 : digits > 0 ? static_cast<int>(text_value(id.substr(0, digits))) : 0;
    const std::string_view letter = id.substr(digits);
    if (letter == "L" || letter == "R" || letter == "C")
        parts.side = letter.front();
    return parts;
}

std::optional<runway_entry> setup_location(const runway_end_fields& end, std::int16_t airport_elevation,
                                           std::vector<std::string>& left_out)
{
    // In the order the message names them: elevation, heading, number.
    const std::int16_t elevation = end_elevation(end, airport_elevation, left_out);
    const std::optional<double> heading = end_heading(end, left_out);
    if (!heading)
        return std::nullopt;
    const runway_ident ident = parse_runway_ident(end.ident);
    int number = ident.number;
    if (number == 0) {  // no number in the ident: the heading's
        number = static_cast<int>(std::lround(*heading / 10.0));
        number = number == 0 ? 36 : number;
    }
    if (!runway_number_range.holds(number)) {
        left_out.push_back("runway end " + end.ident + " (number out of range)");
        return std::nullopt;
    }
    runway_entry rw;
    rw.in_use = "Y";
    rw.latitude = position_text(end.latitude.value, true);
    rw.longitude = position_text(end.longitude.value, false);
    rw.elev_unit = elevation_units::feet;
    rw.elevation = elevation;
    rw.heading = *heading;
    rw.runway_type = runway_type_of(ident.side);
    rw.runway_number = static_cast<std::int16_t>(number);
    return rw;
}

}  // namespace zeb
