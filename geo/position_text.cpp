#include "geo/position_text.h"

#include "base/numbers.h"
#include "geo/field_checks.h"

namespace zeb {
namespace {

int row_of(coordinate_axis axis)
{
    return axis == coordinate_axis::latitude ? 0 : 1;
}

constexpr double decim_limit = 9999;

}  // namespace

double coordinate_text::signed_degrees() const
{
    const double value = degree_value + minute_value / 60.0 + (second_value + decim_value / 10000.0) / 3600.0;
    return north_or_east ? value : -value;
}

coordinate_text read_coordinate_text(std::string_view text, coordinate_axis axis)
{
    const bool latitude = axis == coordinate_axis::latitude;
    const std::size_t d = static_cast<std::size_t>(degree_width(row_of(axis)));
    coordinate_text c;
    const char first = text.empty() ? ' ' : text.front();
    c.north_or_east = first == (latitude ? 'N' : 'E');
    if (latitude)
        c.letter = c.north_or_east ? 'N' : 'S';
    else
        c.letter = c.north_or_east ? 'E' : 'W';
    c.degrees = characters_view(text, 2, 1 + d);
    c.minutes = characters_view(text, 3 + d, 4 + d);
    c.seconds = characters_view(text, 6 + d, 7 + d);
    c.decim = characters_view(text, 9 + d, 12 + d);
    c.degree_value = field_value(c.degrees, static_cast<int>(d));
    c.minute_value = field_value(c.minutes, minute_width);
    c.second_value = field_value(c.seconds, second_width);
    c.decim_value = field_value(c.decim, decim_width);
    return c;
}

std::optional<std::string> coordinate_text_problem(std::string_view text, coordinate_axis axis)
{
    const bool latitude = axis == coordinate_axis::latitude;
    const coordinate_text c = read_coordinate_text(text, axis);
    if (!c.north_or_east && (text.empty() || text.front() != (latitude ? 'S' : 'W')))
        return latitude ? "Hemisphere must be N or S" : "Hemisphere must be E or W";
    const int row = row_of(axis);
    if (c.degree_value > degree_limit(row))
        return check_degrees(c.degrees, row).message;
    if (c.minute_value > minute_limit)
        return check_minutes(c.minutes).message;
    if (c.second_value > second_limit)
        return check_seconds(c.seconds).message;
    if (c.decim_value > decim_limit)
        return std::string("Ten-thousandths must be from 0 to 9999");
    return std::nullopt;
}

}  // namespace zeb
