#pragma once
// The checks of the coordinate entry fields: each normalises a field's
// text to its width and tests its range.

#include <string>
#include <string_view>

namespace zeb {

struct field_check {
    std::string text;     // the normalised field text
    bool passed = true;
    std::string message;  // shown when the check failed
};

// Row 0 is the latitude, row 1 the longitude.
field_check check_degrees(std::string_view text, int row);
field_check check_minutes(std::string_view text);
field_check check_seconds(std::string_view text);
field_check check_decim(std::string_view text);

}  // namespace zeb
