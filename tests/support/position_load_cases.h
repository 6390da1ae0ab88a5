#pragma once
// Stored positions and unit codes a load refuses or takes: the example
// project with one line changed, and what the load says of it. Read by the
// project reader's tests and by those of `zebrune-cli project`.

#include "support/example_table.h"

#include <string>
#include <vector>

namespace zeb::test {

struct position_load_case {
    const char* line;  // replaces the example's line of the same tag and numbers; empty: the example as it is
    const char* said;  // the failure's detail when the file is named P.ZEB; empty: the file loads
};

inline const position_load_case position_load_cases[] = {
    {"A601n46d21m10.0000", "P.ZEB line 8: the latitude 'n46d21m10.0000': Hemisphere must be N or S"},
    {"A701w072d40m45.5000", "P.ZEB line 9: the longitude 'w072d40m45.5000': Hemisphere must be E or W"},
    {"A601 46d21m10.0000", "P.ZEB line 8: the latitude ' 46d21m10.0000': Hemisphere must be N or S"},
    {"R20101E072d40m52.1000", ""},
    {"R10101N46d60m05.2000", "P.ZEB line 13: the latitude 'N46d60m05.2000': Minutes must be from 0 to 59"},
    {"R10101N46d2xm05.2000", ""},  // the fields read numbers as the editors' fields do: "2x" is 2
    {"R20101W072d40m60.0000", "P.ZEB line 14: the longitude 'W072d40m60.0000': Seconds must be from 0 to 59"},
    {"A601N91d21m10.0000", "P.ZEB line 8: the latitude 'N91d21m10.0000': Degrees must be from 0 to  90"},
    {"A701W181d00m00.0000", "P.ZEB line 9: the longitude 'W181d00m00.0000': Degrees must be from 0 to  180"},
    {"A601N46d21m10.9e99", "P.ZEB line 8: the latitude 'N46d21m10.9e99': Ten-thousandths must be from 0 to 9999"},
    {"A601N90d59m59.9999", ""},
    {"A701E180d59m59.9999", ""},
    {"A601S00d00m00.0000", ""},
    {"A801X", "P.ZEB line 10: the elevation unit 'X': Unit must be 0 (metres) or 1 (feet)"},
    {"R70101", "P.ZEB line 19: the elevation unit '': Unit must be 0 (metres) or 1 (feet)"},
    {"R701010", ""},
    {"", ""},
};

// The example project with the case's line in place of its own.
inline std::string position_load_bytes(const position_load_case& c)
{
    std::vector<std::string> lines = example_project_lines();
    const std::string line = c.line;
    if (!line.empty()) {
        const std::size_t key = line[0] == 'A' ? 4 : 6;
        for (std::string& l : lines)
            if (l.compare(0, key, line, 0, key) == 0)
                l = line;
    }
    return crlf_joined(lines);
}

}  // namespace zeb::test
