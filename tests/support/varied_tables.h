#pragma once
// Tables made from a seed to hold every kind of airport the checks meet:
// ends a hair either side of the limits (3 m apart, 20 degrees off their
// magnetic number), airports by the poles, the antimeridian and the south
// magnetic pole, helipads, misplaced references and ends, mixed units. The
// same seed makes the same table on every machine.

#include "checks/project_checks.h"
#include "model/airport_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::test {

struct varied_case {
    airport_table table;
    double year = 2026.5;
    std::vector<end_slot> true_north;
};

// Of 1 to `most_airports` airports.
varied_case varied_table(std::uint64_t seed, int most_airports = airport_slots);

// The findings whole, one line each: the line of `zebrune-cli check`, the
// figure and the fix to `digits` significant digits (17: to the last bit).
std::string findings_record(const std::vector<finding>& found, int digits);

// The record of every check of one case: the whole table, then the first
// airport slot alone, as the airport editor asks.
std::string case_record(const varied_case& c, int digits);

}  // namespace zeb::test
