#pragma once
// Where a large source may be cut so that its parts can be read side by
// side: before a Container or a NameEntry command that starts a line.

#include <cstddef>
#include <string_view>
#include <vector>

namespace zeb::scasm {

struct part_start {
    std::size_t at = 0;         // where the part's first command starts
    bool in_name_list = false;  // that command is NameEntry, not Container
    friend bool operator==(const part_start&, const part_start&) = default;
};

// The starts of up to `parts` parts, the first at 0 and each later one at
// the keyword of the first line, within its share of the source, whose
// command is Container or NameEntry. A share that holds no such line adds
// no part.
std::vector<part_start> part_starts(std::string_view source, std::size_t parts);

}  // namespace zeb::scasm
