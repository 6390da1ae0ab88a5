#include "edit/entry_rules.h"

#include "base/field_rules.h"
#include "base/numbers.h"

#include <cmath>

namespace zeb {

std::optional<entry_problem> airport_names_problem(const airport_texts& texts)
{
    static const std::pair<int, const char*> names[] = {
        {1, "You must enter a valid Region name"},
        {2, "You must enter a valid Country name"},
        {3, "You must enter a valid City name"},
        {7, "You must enter a description of the airport"},
    };
    for (const auto& [field, message] : names)
        if (trim_blanks(texts[static_cast<std::size_t>(field)]).empty())
            return entry_problem{message, field};
    const std::string_view atis = trim_blanks(texts[8]);
    if (!atis.empty() && !atis_range.holds(text_value(atis)))
        return entry_problem{"ATIS values are between 118.00 and 137.00 or leave the field to blank", 8};
    return std::nullopt;
}

std::optional<entry_problem> airport_elevation_problem(const airport_texts& texts)
{
    if (!elevation_range.holds(std::nearbyint(text_value(texts[4]))))
        return entry_problem{"Elevation must be from -32768 to 32767", 4};
    return std::nullopt;
}

airport_entry airport_fields_from(const airport_texts& texts, const std::string& latitude,
                                  const std::string& longitude, int unit_index, airport_entry current)
{
    auto stored = [&texts](int i) { return std::string(trim_blanks(texts[static_cast<std::size_t>(i)])); };
    current.region = stored(1);
    current.country = stored(2);
    current.city = stored(3);
    current.state = stored(5);
    current.atis = stored(8);
    current.description = stored(7);
    current.latitude = latitude;
    current.longitude = longitude;
    current.elevation = round_even_to_int16(text_value(texts[4]));
    current.in_use = "Y";
    if (unit_index >= 0)
        current.elev_unit = std::to_string(unit_index);
    current.icao_id = stored(6);
    return current;
}

runway_values runway_values_from(const std::string& elevation, const std::string& heading,
                                 const std::string& runway_number)
{
    return {std::floor(text_value(elevation)), round_to(text_value(heading), 4), std::floor(text_value(runway_number))};
}

std::optional<entry_problem> runway_problem(const runway_values& values)
{
    if (!heading_in_range(values.heading))
        return entry_problem{"The heading must be between 0 to 359.99 degrees", 2};
    if (!runway_number_range.holds(values.runway_number))
        return entry_problem{"ID number must be between 1 to 36", 3};
    if (!elevation_range.holds(values.elevation))
        return entry_problem{"Elevation must be from -32768 to 32767", 1};
    return std::nullopt;
}

}  // namespace zeb
