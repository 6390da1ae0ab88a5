#pragma once
// An airport directory BGL file back into a project: each container an
// airport (reference position, elevation in whole metres, ICAO ID, ATIS),
// each setup location a runway slot (position, elevation, heading, number,
// type), and the name list's region, country, state, city and description.
// What the table cannot hold is named, never dropped in silence.

#include "model/airport_table.h"

#include <optional>
#include <string>
#include <vector>

namespace zeb {

struct bgl_project {
    std::optional<airport_table> table;  // empty when the file is no airport directory
    std::string refusal;                 // why it is none
    std::vector<std::string> left_out;   // what the table could not hold (Windows-1252)
    int airports = 0;
    int setup_locations = 0;
};

// Reads the bytes of a BGL file.
bgl_project read_bgl_project(const std::string& bytes);

}  // namespace zeb
