#pragma once
// The example airport used across the tests: Lakeside Field with one runway.

#include "data/airport_table.h"

#include <string>
#include <vector>

namespace zeb::test {

// Fills airport slot `slot` with the example airport and its runway in
// runway slot `runway_slot`.
void put_example_airport(airport_table& table, int slot = 1, int runway_slot = 1);

// The project file of the example, line by line.
std::vector<std::string> example_project_lines();

// The scenery source of the example with the credits "Scenery made by me".
std::vector<std::string> example_source_lines();

// Lines joined with CR LF after each.
std::string crlf_joined(const std::vector<std::string>& lines);

// A full table: 75 airports with 14 runways each.
airport_table full_table();

}  // namespace zeb::test
