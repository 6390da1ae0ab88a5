#pragma once
// The example airport used across the tests: Lakeside Field with one runway.

#include "model/airport_table.h"

#include <string>
#include <vector>

namespace zeb::test {

// Fills airport slot `slot` with the example airport and its runway in
// runway slot `runway_slot`.
void put_example_airport(airport_table& table, int slot = 1, int runway_slot = 1);

// The golden files of the example, beside these helpers in golden/: the
// project file, the scenery source with the credits "Scenery made by me",
// and the BGL the assembler makes of that source, byte for byte.
std::string example_project_bytes();
std::string example_source_bytes();
std::string example_bgl_bytes();

// The project file of the example, line by line.
std::vector<std::string> example_project_lines();

// Lines joined with CR LF after each.
std::string crlf_joined(const std::vector<std::string>& lines);

// One runway end to put into an airport: runway slots 1, 2, ... in order.
struct runway_end {
    const char* latitude;
    const char* longitude;
    double heading;
    int number;
    const char* type = "0";
};
// Puts the ends into runway slots 1, 2, ... of an airport, in use, all at
// one elevation.
void put_runway_ends(airport_entry& airport, const std::vector<runway_end>& ends, std::int16_t elevation);

// A full table: 75 airports with 14 runways each.
airport_table full_table();

}  // namespace zeb::test
