#pragma once
// The designator of a runway end as its sign reads: "05", "23L", "H".

#include "model/airport_table.h"

#include <string>

namespace zeb {

std::string runway_designator(const runway_entry& r);

}  // namespace zeb
