#pragma once
// A position as people type or paste it from maps and charts: decimal
// degrees ("45.5012, -73.0021", "45.5012 N 73.0021 W"), degrees and
// minutes ("45 30.072N 073 00.126W"), degrees, minutes and seconds
// ("N45°30'04.32\" W073°00'07.56\"") and this program's own texts
// ("N45d30m04.3200 W073d00m07.5600"). Latitude first unless the
// hemisphere letters say otherwise.

#include "geo/geodesy.h"

#include <optional>
#include <string>
#include <string_view>

namespace zeb {

struct typed_position {
    std::optional<geo_position> position;
    std::string problem;  // why the text is no position, when it is not
};

// Reads a position from UTF-8 text.
typed_position read_typed_position(std::string_view text);

}  // namespace zeb
