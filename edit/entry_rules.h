#pragma once
// The rules the editors apply to what was typed, without the windows: each
// gives the message the window shows and the field it is about, or nothing
// when all is well.

#include "model/airport_table.h"

#include <array>
#include <optional>
#include <string>

namespace zeb {

struct entry_problem {
    std::string message;  // Windows-1252
    int field = 0;        // the editor's field, from 1
};

// The airport editor's text fields 1 to 8 (region, country, city,
// elevation, province/state, ICAO ID, description, ATIS) as typed, in
// Windows-1252; index 0 is unused.
using airport_texts = std::array<std::string, 9>;

// The names and the ATIS, in the order the editor checks them.
std::optional<entry_problem> airport_names_problem(const airport_texts& texts);
// The elevation, the last check before the store.
std::optional<entry_problem> airport_elevation_problem(const airport_texts& texts);
// The airport's own fields as "Verify and exit" stores them into `current`:
// texts without blanks around them, the position, the elevation rounded
// half to even, the unit when one is chosen (index -1: none).
airport_entry airport_fields_from(const airport_texts& texts, const std::string& latitude,
                                  const std::string& longitude, int unit_index, airport_entry current);

// The runway editor's elevation, heading and runway number as it reads
// them: the elevation and the number cut to whole numbers, the heading
// rounded to four places.
struct runway_values {
    double elevation = 0;
    double heading = 0;
    double runway_number = 0;
};
runway_values runway_values_from(const std::string& elevation, const std::string& heading,
                                 const std::string& runway_number);
// The heading, the number and the elevation, in that order; the fields are
// 1 elevation, 2 heading, 3 runway number.
std::optional<entry_problem> runway_problem(const runway_values& values);

}  // namespace zeb
